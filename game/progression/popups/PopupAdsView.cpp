// The countdown popup and its template.
#include "game/shell/UiBuild.h"
#include "game/progression/popups/PopupAdsView.h"

#include "game/progression/popups/PopupTransition.h"

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "framework/Singleton.h"
#include "game/shell/AudioManager.h"
#include "game/shell/Palette.h"
#include "game/shell/UiFields.h"

namespace Zorvale {

// Counts down on screen and tells the opener through onComplete whether the count was sat out.
// BuildPopupAds creates the objects and fills the view's fields; OnViewInit then wires the buttons
// and starts Countdown, which at its end swaps Cancel for Close. Both button handlers and
// OnDestroy go through Report, where reported_ lets the first outcome win. closing_ is shared
// between the close transition and the handlers, which ignore taps once it is set.
void PopupAdsView::OnViewInit() {
    engine::Ref<PopupAdsView> self(this);
    if (btnCancel)
        btnCancel->onClick().AddListener([self] {
            if (PopupAdsView* view = self.Get()) view->OnCancel();
        });
    if (btnClose)
        btnClose->onClick().AddListener([self] {
            if (PopupAdsView* view = self.Get()) view->OnCloseClicked();
        });
    StartRoutine(Countdown());
    Open();
}

// The template's "3" stands for the first second. Then 2 appears at 1 s, 1 at 2 s and 0 at 3 s,
// and in that last pass i drops to -1 and the buttons swap, so Close arrives together with the 0.
engine::Routine PopupAdsView::Countdown() {
    SetShown(btnCancel, true);
    SetShown(btnClose, false);
    int i = kCountFrom;
    while (true) {
        // The wait comes before the text is written; the other way round, the starting number
        // would be replaced at once and the count would end a second early.
        co_await engine::WaitForSeconds(kCountStepSeconds);
        if (txtCount) txtCount->SetText(std::to_string(i));
        --i;
        if (i < 0) {
            SetShown(btnCancel, false);
            SetShown(btnClose, true);
            co_return;
        }
    }
}

// The outcome is reported before closing starts, so the Report(false) in OnDestroy later finds
// reported_ set and does nothing.
void PopupAdsView::OnCancel() {
    if (closing_) return;
    PlayEffect(AudioType::Button);
    Report(false);
    Close();
}

// btnClose is inactive until Countdown has shown 0, so a tap that lands here means the count ran
// out, and true is reported.
void PopupAdsView::OnCloseClicked() {
    if (closing_) return;
    PlayEffect(AudioType::Button);
    Report(true);
    Close();
}

// Only the first call gets through. After Close has reported true, the false sent from OnDestroy
// is dropped instead of overturning the result.
void PopupAdsView::Report(bool watched) {
    if (reported_) return;
    reported_ = true;
    // Moved out: the callback may destroy this popup.
    std::function<void(bool)> callback = std::move(onComplete);
    // A moved-from std::function may still hold something, so it is emptied explicitly.
    onComplete = nullptr;
    if (callback) callback(watched);
}

void PopupAdsView::Open() { PopupTransition::OpenScaled(content.Get()); }

// closing_ goes to the transition, which marks the start of closing; no other line of this class
// sets it.
void PopupAdsView::Close() { PopupTransition::CloseScaled(gameObject(), content.Get(), closing_); }

void PopupAdsView::OnDestroy() {
    Report(false);
    View<ZVGame>::OnDestroy();
}

void PopupAdsView::PlayEffect(AudioType type) {
    if (AudioManager* audio = KLOFramework::Singleton<AudioManager>::instance()) audio->PlayEffect(type);
}

// Switches the button's whole object, so its picture and caption go with it. A button that was not
// bound is skipped.
void PopupAdsView::SetShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (engine::Button* b = button.Get()) b->gameObject().SetActive(shown);
}

namespace {

using namespace UiAnchor;

using engine::Vec2;

constexpr Vec2 kPanelSize{560.f, 620.f};
constexpr Vec2 kRibbonSize{480.f, 120.f};
constexpr Vec2 kRibbonOffset{0.f, 10.f};
constexpr int kTitleFontSize = 36;
constexpr Vec2 kCountOffset{0.f, 50.f};
constexpr Vec2 kCountSize{300.f, 200.f};
constexpr int kCountFontSize = 140;
constexpr Vec2 kDescOffset{0.f, -80.f};
constexpr Vec2 kDescSize{480.f, 80.f};
constexpr int kDescFontSize = 28;
// Shared by both buttons, which therefore stand in the same place; only one of them may be active
// at a time.
constexpr Vec2 kButtonOffset{0.f, 110.f};
constexpr Vec2 kButtonSize{240.f, 104.f};
constexpr int kButtonFontSize = 34;

// Both anchor corners get the same point, so size is the node's real size and does not stretch
// with the parent.
engine::GameObject* Node(engine::Engine& e, engine::GameObject& parent, const char* name, Vec2 anchor, Vec2 pivot,
                         Vec2 offset, Vec2 size) {
    engine::GameObject* go = e.CreateGameObject(name, &parent.transform());
    engine::RectTransform::Ensure(*go)->Set(anchor, anchor, pivot, offset, size);
    return go;
}

// Outlined labels keep the default text colour, plain ones get the ink colour. Labels take no
// raycasts, so a tap on a caption reaches the button under it.
engine::Text* AddLabel(engine::GameObject& go, const std::string& text, int fontSize, bool outline) {
    auto* label = go.AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetOutline(outline);
    if (!outline) label->SetColor(Palette::kInkText);
    label->SetRaycastTarget(false);
    return label;
}

engine::Button* MakeButton(engine::Engine& e, engine::GameObject& parent, const char* name, const char* sprite,
                           const std::string& caption) {
    engine::GameObject* go = Node(e, parent, name, kBottom, kCentre, kButtonOffset, kButtonSize);
    go->AddComponent<engine::Image>()->SetSprite(sprite);
    auto* button = go->AddComponent<engine::Button>();
    engine::GameObject* label = e.CreateGameObject("txtCaption", &go->transform());
    engine::RectTransform::Ensure(*label)->Stretch();
    AddLabel(*label, caption, kButtonFontSize, true);
    return button;
}

void BuildPopupAds(engine::GameObject& root) {
    engine::Engine& e = root.engine();
    engine::RectTransform::Ensure(root)->Stretch();
    root.AddComponent<engine::Canvas>();
    // The backdrop dims the game and takes every tap outside the panel.
    root.AddComponent<engine::Image>()->SetColor(Palette::kPopupBackdrop);
    UiFields<PopupAdsView> fields;

    engine::GameObject* content = Node(e, root, ZV_FIELD(fields, content), kCentre, kCentre, {0.f, 0.f}, kPanelSize);
    content->AddComponent<engine::Image>()->SetSprite("Sprites/UI/panel");

    engine::GameObject* ribbon = Node(e, *content, "imgTitle", kTop, kCentre, kRibbonOffset, kRibbonSize);
    ribbon->AddComponent<engine::Image>()->SetSprite("Sprites/UI/ribbon");
    engine::GameObject* title = e.CreateGameObject("txtTitle", &ribbon->transform());
    engine::RectTransform::Ensure(*title)->Stretch();
    AddLabel(*title, "Rewarded video", kTitleFontSize, true);

    engine::GameObject* count =
        Node(e, *content, ZV_FIELD(fields, txtCount), kCentre, kCentre, kCountOffset, kCountSize);
    // Must be one more than kCountFrom, as Countdown first writes a number after a full step.
    AddLabel(*count, "3", kCountFontSize, true);

    engine::GameObject* desc = Node(e, *content, "txtDesc", kCentre, kCentre, kDescOffset, kDescSize);
    AddLabel(*desc, "Watch to the end to get your reward", kDescFontSize, false);

    MakeButton(e, *content, ZV_FIELD(fields, btnCancel), "Sprites/UI/btnRed", "Cancel");
    engine::Button* close = MakeButton(e, *content, ZV_FIELD(fields, btnClose), "Sprites/UI/btnGreen", "Close");
    // Hidden from the start, so the two buttons are not drawn over each other before Countdown
    // sets their states.
    close->gameObject().SetActive(false);

    // Comes last because the fields are filled from the objects built above, and OnViewInit needs
    // them filled.
    fields.Fill(*root.AddComponent<PopupAdsView>());
}

}  // namespace

engine::Template PopupAdsView::BuildTemplate() { return {"PopupAds", BuildPopupAds}; }

}  // namespace Zorvale
