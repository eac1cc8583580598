// The settings popup and its template.
#include "game/progression/popups/PopupSettingView.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "framework/Singleton.h"
#include "game/models/ModelManager.h"
#include "game/progression/popups/PopupTransition.h"
#include "game/shell/AudioManager.h"
#include "game/shell/Palette.h"
#include "game/shell/UiBuild.h"
#include "game/shell/UiFields.h"

namespace Zorvale {

using KLOFramework::Singleton;
using KLOFramework::MVC::EventBase;

namespace {

using namespace UiAnchor;
// Positive y points up from the centre. The music row reaches lowest: its state label ends 86
// below the row's centre, at -92 - 86 = -178, inside the panel's bottom edge at -240.
constexpr engine::Vec2 kPanelSize{560.f, 480.f};
constexpr engine::Vec2 kRibbonOffset{0.f, 0.f};
constexpr engine::Vec2 kRibbonSize{400.f, 104.f};
constexpr int kTitleFontSize = 38;
constexpr engine::Vec2 kCloseOffset{-18.f, -18.f};
constexpr engine::Vec2 kCloseSize{96.f, 96.f};
// The two rows: an icon and a name on the left, the switch and its state on the right; together they
// stand centred in the panel below the ribbon.
constexpr float kSoundRowY = 62.f;
// The rows stand 154 apart. The sound row's state label ends at 62 - 86 = -24 and the music icon
// starts at -92 + 48 = -44, so 20 units stay free. Taller icons or labels eat into that gap.
constexpr float kMusicRowY = -92.f;
constexpr float kIconX = -190.f;
constexpr engine::Vec2 kIconSize{96.f, 96.f};
constexpr float kNameX = -60.f;
constexpr engine::Vec2 kNameSize{150.f, 56.f};
constexpr int kNameFontSize = 34;
constexpr float kSwitchX = 150.f;
constexpr engine::Vec2 kSwitchSize{172.f, 92.f};
// Measured from the switch's centre: half the switch (46) plus half the label (20) gives 66, so
// the label sits flush below the switch. Change it together with kSwitchSize or kStateSize.
constexpr engine::Vec2 kStateOffset{0.f, -66.f};
constexpr engine::Vec2 kStateSize{172.f, 40.f};
constexpr int kStateFontSize = 28;
constexpr const char* kSprOn = "Sprites/UI/toggleOn";
constexpr const char* kSprOff = "Sprites/UI/toggleOff";

// Adds a text node placed from the parent's centre, in the ink colour and without an outline. Both
// the row names and the state labels come from here, so they keep one look.
engine::Text* InkLabel(engine::Engine& e, engine::GameObject& parent, const char* name, engine::Vec2 offset,
                       engine::Vec2 size, const char* text, int fontSize) {
    auto* node = UiBuild::Node(e, parent, name, kCentre, offset, size);
    engine::Text* label = UiBuild::Label(node->gameObject(), text, fontSize);
    label->SetOutline(false);
    label->SetColor(Palette::kInkText);
    return label;
}

// One row: its icon and name, and the switch named after the view's fields.
void Row(engine::Engine& e, engine::GameObject& panel, float y, bool on, const char* icon, const char* iconName,
         const char* name, const char* nameName, const char* buttonName, const char* imageName,
         const char* stateName) {
    auto* iconNode = UiBuild::Node(e, panel, iconName, kCentre, {kIconX, y}, kIconSize);
    // The icon is decoration, so it is taken out of hit testing and cannot swallow a tap.
    UiBuild::Image(iconNode->gameObject(), icon)->SetRaycastTarget(false);
    engine::Text* label = InkLabel(e, panel, nameName, {kNameX, y}, kNameSize, name, kNameFontSize);
    label->SetAlignment(engine::Text::Alignment::MiddleLeft);
    auto* buttonNode = UiBuild::Node(e, panel, buttonName, kCentre, {kSwitchX, y}, kSwitchSize);
    auto* button = buttonNode->gameObject().AddComponent<engine::Button>();
    // The image fills a child node of the button instead of sitting on the button itself, because
    // the view needs it under its own field name to swap the sprite later.
    auto* imageNode = UiBuild::Fill(e, buttonNode->gameObject(), imageName);
    auto* image = UiBuild::Image(imageNode->gameObject(), on ? kSprOn : kSprOff);
    button->SetTargetGraphic(image);
    // The state label hangs under the button node, so it follows the switch wherever the row is
    // placed.
    InkLabel(e, buttonNode->gameObject(), stateName, kStateOffset, kStateSize,
             on ? PopupSettingView::kTextOn : PopupSettingView::kTextOff, kStateFontSize);
}

}  // namespace

// Looks the model up afresh on each call and gives null when the app, its models or the settings
// model is absent. Callers must check: a tap without a model clicks but changes and writes
// nothing.
SettingModel* PopupSettingView::Settings() const {
    ZVGame* game = app();
    ModelManager* models = game ? game->models() : nullptr;
    return models ? models->settingModel : nullptr;
}

void PopupSettingView::OnViewInit() {
    // The listeners hold this reference and ask it on each tap, so a tap that arrives after the
    // view is gone finds null and does nothing.
    engine::Ref<PopupSettingView> self(this);
    if (engine::Button* b = btnClose.Get())
        b->onClick().AddListener([self] {
            PopupSettingView* view = self.Get();
            // Tested before the sound. Close would ignore a second call by itself, but the click
            // would still be heard during the closing animation.
            if (!view || view->closing_) return;
            PopupTransition::PlayEffect(AudioType::Button);
            view->Close();
        });
    if (engine::Button* b = btnSound.Get())
        b->onClick().AddListener([self] {
            if (PopupSettingView* view = self.Get()) view->OnSound();
        });
    if (engine::Button* b = btnMusic.Get())
        b->onClick().AddListener([self] {
            if (PopupSettingView* view = self.Get()) view->OnMusic();
        });

    // The handler reads the model again instead of using the event's contents, so image and label
    // show what the model holds now. OnSound therefore only changes the model and leaves the
    // drawing to this binding.
    AddDataKeyListen<engine::Image>(
        "imgBtnSound-sprite", imgBtnSound.Get(),
        [this](engine::Image& image, const EventBase&) {
            const SettingModel* settings = Settings();
            ShowSwitch(image, txtSound, settings && settings->IsSound());
        },
        {SettingModel::dataChangedEvent});
    // Both keys listen to the same event, so a change of either setting refreshes both switches.
    // Each handler reads its own value, so the extra refresh changes nothing on screen.
    AddDataKeyListen<engine::Image>(
        "imgBtnMusic-sprite", imgBtnMusic.Get(),
        [this](engine::Image& image, const EventBase&) {
            const SettingModel* settings = Settings();
            ShowSwitch(image, txtMusic, settings && settings->IsMusic());
        },
        {SettingModel::dataChangedEvent});
    // Opening comes last, when the buttons and bindings are in place.
    Open();
}

// The sprites come from the fields the template filled. A missing label is skipped and the image
// still changes.
void PopupSettingView::ShowSwitch(engine::Image& image, const engine::Ref<engine::Text>& label, bool on) const {
    image.SetSprite(on ? sprOn : sprOff);
    if (engine::Text* text = label.Get()) text->SetText(on ? kTextOn : kTextOff);
}

void PopupSettingView::OnSound() {
    if (closing_) return;
    // The click comes first, so switching sound off clicks and switching it on is silent.
    PopupTransition::PlayEffect(AudioType::Button);
    SettingModel* settings = Settings();
    if (!settings) return;
    // Flips the value the model holds, not what the image shows, so two quick taps end where they
    // started.
    settings->SetIsSound(!settings->IsSound());
    WriteSettings();
}

// Runs in a fixed order: click, flip the model, write it, then tell the audio manager. The sound
// switch needs no such last step, as effects look at their setting when they are played.
void PopupSettingView::OnMusic() {
    if (closing_) return;
    PopupTransition::PlayEffect(AudioType::Button);
    SettingModel* settings = Settings();
    if (!settings) return;
    settings->SetIsMusic(!settings->IsMusic());
    WriteSettings();
    // Reached after the write, so the player's choice is kept even when there is no audio manager
    // to act on it.
    if (AudioManager* audio = Singleton<AudioManager>::instance())
        audio->SetEnableMusic(settings->IsMusic());
    else
        engine::Log::Error("PopupSettingView: no AudioManager; the music setting waits for the next track");
}

void PopupSettingView::WriteSettings() const {
    // Written at once: a player who turns the sound off and leaves expects silence at the next start,
    // whether or not anything else is saved in between.
    ZVGame* game = app();
    // Writes the settings model alone, leaving the other models' unsaved changes to their own
    // saves.
    if (ModelManager* models = game ? game->models() : nullptr) models->WriteModel<SettingModel>();
}

void PopupSettingView::Open() { PopupTransition::OpenScaled(content.Get()); }

// closing_ goes in by reference and CloseScaled sets it. That is the flag the tap handlers test,
// so they fall silent from the first close on.
void PopupSettingView::Close() { PopupTransition::CloseScaled(gameObject(), content.Get(), closing_); }

// Nodes take their names from the view's fields through ZV_FIELD, and Fill ties the two together.
// It has to run after the nodes are built and the view is attached.
engine::Template PopupSettingView::BuildTemplate() {
    return {"PopupSetting", [](engine::GameObject& root) {
                engine::Engine& e = root.engine();
                UiFields<PopupSettingView> fields;
                auto* panel =
                    PopupTransition::BuildScaledFrame(root, ZV_FIELD(fields, content), "Sprites/UI/panel", kPanelSize);
                engine::GameObject& p = panel->gameObject();

                UiBuild::TitleRibbon(e, p, "Sprites/UI/ribbon", "Settings", kTitleFontSize, kTop, kRibbonOffset,
                                     kRibbonSize);

                // Drawn as the settings stand: the popup is on screen a frame before its view initialises.
                const ModelManager* models = Singleton<ModelManager>::instance();
                const SettingModel* settings = models ? models->settingModel : nullptr;
                // Without a settings model both switches are drawn as on.
                const bool soundOn = !settings || settings->IsSound();
                const bool musicOn = !settings || settings->IsMusic();
                Row(e, p, kSoundRowY, soundOn, "Sprites/UI/soundOn", "imgSoundIcon", "Sound", "txtSoundName",
                    ZV_FIELD(fields, btnSound), ZV_FIELD(fields, imgBtnSound), ZV_FIELD(fields, txtSound));
                Row(e, p, kMusicRowY, musicOn, "Sprites/UI/musicOn", "imgMusicIcon", "Music", "txtMusicName",
                    ZV_FIELD(fields, btnMusic), ZV_FIELD(fields, imgBtnMusic), ZV_FIELD(fields, txtMusic));

                auto* close = UiBuild::Node(e, p, ZV_FIELD(fields, btnClose), kTopRight, kCloseOffset, kCloseSize);
                UiBuild::Image(close->gameObject(), "Sprites/UI/close");
                close->gameObject().AddComponent<engine::Button>();

                auto* view = root.AddComponent<PopupSettingView>();
                fields.Fill(*view);
                // The view gets the same two sprites the rows were drawn with, so the first
                // refresh does not change the artwork.
                view->sprOn = kSprOn;
                view->sprOff = kSprOff;
            }};
}

}  // namespace Zorvale
