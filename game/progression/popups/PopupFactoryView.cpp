// The factory popup, its refreshes, the medal's spin and its template.
#include "game/progression/popups/PopupFactoryView.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "framework/KLOHelper.h"
#include "framework/Singleton.h"
#include "framework/StringHelper.h"
#include "game/data/ConfigManager.h"
#include "game/models/ModelManager.h"
#include "game/progression/FactoryController.h"
#include "game/progression/popups/PopupTransition.h"
#include "game/shell/Palette.h"
#include "game/shell/PopupManager.h"
#include "game/shell/UiBuild.h"
#include "game/shell/UiFields.h"

namespace Zorvale {

using KLOFramework::KLOHelper;
using KLOFramework::Singleton;
using KLOFramework::StringHelper;
using KLOFramework::MVC::DataChangedEvent;
using KLOFramework::MVC::DataChangedListener;
using KLOFramework::MVC::EventBase;

// ---------------------------------------------------------------------------------------------------
// Models and rules

FactoryModel* PopupFactoryView::Factory() const {
    ZVGame* game = app();
    ModelManager* models = game ? game->models() : nullptr;
    return models ? models->factoryModel : nullptr;
}

FactoryController* PopupFactoryView::Controller() const {
    FactoryController* controller = Singleton<FactoryController>::instance();
    if (!controller) engine::Log::Error("PopupFactoryView: no FactoryController; the factory cannot be upgraded here");
    return controller;
}

bool PopupFactoryView::IsMax() const {
    // Without its controller the popup offers nothing, as at the top.
    const FactoryController* controller = Singleton<FactoryController>::instance();
    return !controller || controller->IsMaxLevel();
}

std::string PopupFactoryView::ExpText(int foodLevel) const {
    ZVGame* game = app();
    const ConfigManager* configs = game ? game->configs() : nullptr;
    const FoodConfigItem* row = configs && configs->foodConfig ? configs->foodConfig->GetConfig(foodLevel) : nullptr;
    if (!row) {
        engine::Log::Error(KLOHelper::Format("Config Export_Food has no row for level {0}", foodLevel));
        return "";
    }
    return KLOHelper::Format("{0} Exp", StringHelper::ToDamage(row->exp));
}

std::string PopupFactoryView::FoodSprite(int foodLevel) {
    const PopupManager* popups = Singleton<PopupManager>::instance();
    std::optional<std::string> sprite = popups ? popups->GetFoodSprite(foodLevel) : std::nullopt;
    if (!sprite) engine::Log::Error(KLOHelper::Format("No food sprite for level {0}", foodLevel));
    return sprite.value_or(std::string());
}

// ---------------------------------------------------------------------------------------------------
// Keys

void PopupFactoryView::RefreshCurrentLevel(engine::Text& label) {
    const FactoryModel* factory = Factory();
    if (!factory) return;
    label.SetText(std::to_string(factory->Level()));
    if (engine::Image* image = imgCurrent.Get()) image->SetSprite(FoodSprite(factory->Level()));
}

void PopupFactoryView::RefreshCurrentExp(engine::Text& label) {
    if (const FactoryModel* factory = Factory()) label.SetText(ExpText(factory->Level()));
}

void PopupFactoryView::RefreshNextLevel(engine::Text& label) {
    const FactoryModel* factory = Factory();
    // At the top there is no next food; its group is hidden and keeps what it showed.
    if (!factory || IsMax()) return;
    label.SetText(std::to_string(factory->Level() + 1));
    if (engine::Image* image = imgNext.Get()) image->SetSprite(FoodSprite(factory->Level() + 1));
}

void PopupFactoryView::RefreshNextExp(engine::Text& label) {
    const FactoryModel* factory = Factory();
    if (!factory || IsMax()) return;
    label.SetText(ExpText(factory->Level() + 1));
}

void PopupFactoryView::RefreshArrow(engine::GameObject& arrow) {
    const bool shown = !IsMax();
    arrow.SetActive(shown);
    if (engine::GameObject* next = goNextFood.Get()) next->SetActive(shown);
    // Alone at the top, the current food moves to the middle of the row instead of leaving a hole.
    engine::Image* current = imgCurrent.Get();
    engine::Transform* group = current ? current->transform().Parent() : nullptr;
    if (auto* rect = group ? group->gameObject().GetComponent<engine::RectTransform>() : nullptr)
        rect->SetAnchoredPosition({shown ? -kFoodX : 0.f, rect->AnchoredPosition().y});
}

void PopupFactoryView::RefreshButtonImage(engine::Image& image) {
    const FactoryController* controller = Controller();
    const bool max = IsMax();
    image.SetSprite(max ? sprMax : (controller && controller->CanUpgradeFactory() ? sprOn : sprOff));
    if (engine::Text* label = txtButtonUpgrade.Get()) label->SetText(max ? kTextMaxUpgrade : kTextUpgrade);
}

void PopupFactoryView::RefreshPiecesText(engine::Text& label) {
    const FactoryModel* factory = Factory();
    const FactoryController* controller = Controller();
    if (!factory || !controller || IsMax()) {
        label.SetText("");
        return;
    }
    label.SetText(KLOHelper::Format("{0} / {1}", factory->Pieces(), controller->GetPiecesNeedUpgrade()));
}

void PopupFactoryView::RefreshSlider(engine::Slider& slider) {
    engine::DoKill(slider);
    engine::Image* fill = imgFillSliderProgress.Get();
    const FactoryModel* factory = Factory();
    const FactoryController* controller = Controller();
    if (!factory || !controller || IsMax()) {
        slider.SetValue(1.f);
        if (fill) fill->SetSprite(sprSliderdProgressMaxLevel);
        return;
    }
    const int need = controller->GetPiecesNeedUpgrade();
    // A level that costs nothing is paid already: a full bar, not the NaN of 0 / 0 or the infinity of
    // n / 0. A level without a row (need 0 too, logged by the controller) cannot be upgraded, so its
    // bar stays empty.
    double ratio = 0.0;
    if (need > 0)
        ratio = static_cast<double>(factory->Pieces()) / static_cast<double>(need);
    else if (controller->CanUpgradeFactory())
        ratio = 1.0;
    if (fill) fill->SetSprite(ratio >= 1.0 ? sprSliderdProgressMax : sprSliderdProgressNormal);
    engine::Slider* target = &slider;
    engine::DoTo(
        slider, [target] { return target->Value(); }, [target](float v) { target->SetValue(v); },
        static_cast<float>(ratio), kSliderSeconds);
}

// ---------------------------------------------------------------------------------------------------
// Behaviour

void PopupFactoryView::OnViewInit() {
    engine::Ref<PopupFactoryView> self(this);
    if (engine::Button* b = btnUpgrade.Get())
        b->onClick().AddListener([self] {
            if (PopupFactoryView* view = self.Get()) view->OnUpgrade();
        });
    if (engine::Button* b = btnClose.Get())
        b->onClick().AddListener([self] {
            PopupFactoryView* view = self.Get();
            if (!view || view->closing_) return;
            PopupTransition::PlayEffect(AudioType::Button);
            view->Close();
        });

    AddDataKeyListen<engine::Text>("txtCurrentLv-text", txtCurrentLv.Get(),
                                   [this](engine::Text& label, const EventBase&) { RefreshCurrentLevel(label); });
    AddDataKeyListen<engine::Text>("txtCurrentExp-text", txtCurrentExp.Get(),
                                   [this](engine::Text& label, const EventBase&) { RefreshCurrentExp(label); });
    AddDataKeyListen<engine::Text>("txtNextLv-text", txtNextLv.Get(),
                                   [this](engine::Text& label, const EventBase&) { RefreshNextLevel(label); });
    AddDataKeyListen<engine::Text>("txtNextExp-text", txtNextExp.Get(),
                                   [this](engine::Text& label, const EventBase&) { RefreshNextExp(label); });
    AddDataKeyListen<engine::GameObject>("goArrow-active", goArrow.Get(),
                                         [this](engine::GameObject& arrow, const EventBase&) { RefreshArrow(arrow); });
    AddDataKeyListen<engine::Text>("txtLv", txtLv.Get(), [this](engine::Text& label, const EventBase&) {
        if (const FactoryModel* factory = Factory()) label.SetText(std::to_string(factory->Level()));
    });
    AddDataKeyListen<engine::Image>("imgBtnUpgrade-sprite", imgBtnUpgrade.Get(),
                                    [this](engine::Image& image, const EventBase&) { RefreshButtonImage(image); });
    AddDataKeyListen<engine::Button>("btnUpgrade-interactable", btnUpgrade.Get(),
                                     [this](engine::Button& button, const EventBase&) {
                                         const FactoryController* controller = Controller();
                                         button.SetInteractable(controller && controller->CanUpgradeFactory());
                                     });
    AddDataKeyListen<engine::Text>("txtPiecesProgress", txtPiecesProgress.Get(),
                                   [this](engine::Text& label, const EventBase&) { RefreshPiecesText(label); });
    AddDataKeyListen<engine::Slider>("sldProgress", sldProgress.Get(),
                                     [this](engine::Slider& slider, const EventBase&) { RefreshSlider(slider); });

    // A refresh only reads the models, so a listener that closes or destroys the popup during the same
    // dispatch leaves nothing half done: keys of a destroyed control are skipped, and a destroyed view
    // hears no later event.
    ListenDataChanged(FactoryModel::dataChangedEvent, "Pieces",
                      DataChangedListener::Callback([this](const DataChangedEvent&) { RefreshPieces(); }));
    ListenDataChanged(FactoryModel::dataChangedEvent, "Level", DataChangedListener::Callback([this](const DataChangedEvent&) {
                          for (const char* key : {"txtCurrentLv-text", "txtCurrentExp-text", "txtNextLv-text",
                                                  "txtNextExp-text", "goArrow-active", "txtLv"})
                              NotifyDataChanged(key);
                          // The cost belongs to the level, so the piece keys are stale too. An upgrade that
                          // costs nothing leaves the pieces as they were and raises no "Pieces" to say so.
                          RefreshPieces();
                          AnimationStar();
                      }));
    Open();
}

void PopupFactoryView::ShowAsItStands() {
    if (engine::Text* t = txtCurrentLv.Get()) RefreshCurrentLevel(*t);
    if (engine::Text* t = txtCurrentExp.Get()) RefreshCurrentExp(*t);
    if (engine::Text* t = txtNextLv.Get()) RefreshNextLevel(*t);
    if (engine::Text* t = txtNextExp.Get()) RefreshNextExp(*t);
    if (engine::GameObject* arrow = goArrow.Get()) RefreshArrow(*arrow);
    if (engine::Text* t = txtLv.Get())
        if (const FactoryModel* factory = Factory()) t->SetText(std::to_string(factory->Level()));
    if (engine::Image* image = imgBtnUpgrade.Get()) RefreshButtonImage(*image);
    if (engine::Text* t = txtPiecesProgress.Get()) RefreshPiecesText(*t);
}

void PopupFactoryView::RefreshPieces() {
    for (const char* key : {"imgBtnUpgrade-sprite", "btnUpgrade-interactable", "txtPiecesProgress", "sldProgress"})
        NotifyDataChanged(key);
}

void PopupFactoryView::OnUpgrade() {
    if (closing_) return;
    FactoryController* controller = Controller();
    // The button is only interactable while the upgrade is allowed; the check again here keeps a tap
    // that lands in the same frame as a change of pieces from spending what is not there.
    if (!controller || !controller->CanUpgradeFactory()) return;
    PopupTransition::PlayEffect(AudioType::Upgrade);
    controller->UpgradeFactory();
}

void PopupFactoryView::AnimationStar() {
    engine::Image* medal = imgMedal.Get();
    if (!medal) return;
    engine::Transform& t = medal->transform();
    engine::DoKill(t);
    t.SetLocalScale({1.f, 1.f, 1.f});
    t.SetLocalEulerAngles({0.f, 0.f, 0.f});
    // From rest to 1 + 3.5 and back: the yoyo's way home ends exactly on the start, so the medal comes
    // to rest at 1 and not at 1 plus what a sum of small steps leaves over.
    engine::DoScale(t, 1.f + kMedalScaleBy, kMedalSeconds).SetLoops(2, engine::LoopType::Yoyo);
    // A full turn about the vertical axis, out and back, not the shortest way (which would not turn).
    engine::Transform* target = &t;
    engine::DoTo(
        t, [target] { return target->LocalEulerAngles(); },
        [target](engine::Vec3 e) { target->SetLocalEulerAngles(e); }, engine::Vec3{0.f, 360.f, 0.f}, kMedalSeconds)
        .SetLoops(2, engine::LoopType::Yoyo);
}

void PopupFactoryView::Open() { PopupTransition::OpenScaled(content.Get()); }

void PopupFactoryView::Close() { PopupTransition::CloseScaled(gameObject(), content.Get(), closing_); }

// ---------------------------------------------------------------------------------------------------
// Template

namespace {

using namespace UiAnchor;
using engine::Vec2;

constexpr Vec2 kPanelSize{600.f, 820.f};
constexpr Vec2 kRibbonOffset{0.f, 4.f};
constexpr Vec2 kRibbonSize{440.f, 110.f};
constexpr int kTitleFontSize = 40;
constexpr Vec2 kCloseOffset{-22.f, -22.f};
constexpr Vec2 kCloseSize{96.f, 96.f};

// The medal with the factory level on it, below the ribbon.
constexpr Vec2 kMedalOffset{0.f, -186.f};
constexpr Vec2 kMedalSize{160.f, 160.f};
constexpr Vec2 kLevelOffset{0.f, 10.f};
constexpr Vec2 kLevelSize{100.f, 70.f};
constexpr int kLevelFontSize = 52;
constexpr Vec2 kCaptionOffset{0.f, -286.f};
constexpr Vec2 kCaptionSize{500.f, 40.f};
constexpr int kCaptionFontSize = 26;

// The two foods on their plates with the arrow between them, in the middle of the panel.
constexpr float kFoodRowY = 0.f;
constexpr Vec2 kPlateSize{176.f, 176.f};
constexpr Vec2 kFoodSize{124.f, 124.f};
constexpr Vec2 kTagOffset{52.f, -52.f};
constexpr Vec2 kTagSize{56.f, 56.f};
constexpr int kFoodLevelFontSize = 28;
constexpr Vec2 kExpOffset{0.f, -116.f};
constexpr Vec2 kExpSize{200.f, 44.f};
constexpr int kExpFontSize = 30;
constexpr Vec2 kArrowSize{96.f, 72.f};

// The pieces: their icon, the bar and the count on the bar.
constexpr float kPiecesRowY = -196.f;
constexpr Vec2 kPiecesIconOffset{-214.f, kPiecesRowY};
constexpr Vec2 kPiecesIconSize{88.f, 88.f};
constexpr Vec2 kSliderOffset{36.f, kPiecesRowY};
constexpr Vec2 kSliderSize{380.f, 52.f};
constexpr int kPiecesFontSize = 28;

constexpr Vec2 kButtonOffset{0.f, 100.f};
constexpr Vec2 kButtonSize{300.f, 112.f};
constexpr int kButtonFontSize = 32;

constexpr const char* kSprOn = "Sprites/Factory/btnUpgradeOn";
constexpr const char* kSprOff = "Sprites/Factory/btnUpgradeOff";
constexpr const char* kSprMax = "Sprites/Factory/btnUpgradeMax";
constexpr const char* kSprFillNormal = "Sprites/Factory/fillNormal";
constexpr const char* kSprFillMax = "Sprites/Factory/fillMax";
constexpr const char* kSprFillMaxLevel = "Sprites/Factory/fillMaxLevel";

engine::Text* InkLabel(engine::Engine& e, engine::GameObject& parent, const std::string& name, Vec2 anchor,
                       Vec2 offset, Vec2 size, const std::string& text, int fontSize) {
    auto* node = UiBuild::Node(e, parent, name, anchor, offset, size);
    engine::Text* label = UiBuild::Label(node->gameObject(), text, fontSize);
    label->SetOutline(false);
    label->SetColor(Palette::kInkText);
    return label;
}

// One food on its plate: the icon, the level on a tag at its corner and the experience below.
void Food(engine::Engine& e, engine::GameObject& parent, const char* imageName, const char* levelName,
          const char* expName) {
    auto* plate = UiBuild::Node(e, parent, "imgPlate", kCentre, {}, kPlateSize);
    UiBuild::Image(plate->gameObject(), "Sprites/Factory/plate")->SetRaycastTarget(false);
    auto* icon = UiBuild::Node(e, parent, imageName, kCentre, {}, kFoodSize);
    engine::Image* image = UiBuild::Image(icon->gameObject(), "");
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    auto* tag = UiBuild::Node(e, parent, "imgLevelTag", kCentre, kTagOffset, kTagSize);
    UiBuild::Image(tag->gameObject(), "Sprites/Board/levelTag")->SetRaycastTarget(false);
    UiBuild::Label(UiBuild::Fill(e, tag->gameObject(), levelName)->gameObject(), "1", kFoodLevelFontSize);
    InkLabel(e, parent, expName, kCentre, kExpOffset, kExpSize, "", kExpFontSize);
}

void BuildPopupFactory(engine::GameObject& root) {
    engine::Engine& e = root.engine();
    UiFields<PopupFactoryView> fields;
    auto* panel =
        PopupTransition::BuildScaledFrame(root, ZV_FIELD(fields, content), "Sprites/Factory/frame", kPanelSize);
    engine::GameObject& p = panel->gameObject();

    UiBuild::TitleRibbon(e, p, "Sprites/UI/ribbon", "Factory", kTitleFontSize, kTop, kRibbonOffset, kRibbonSize);

    InkLabel(e, p, "txtCaption", kTop, kCaptionOffset, kCaptionSize, "New food comes out at this level",
             kCaptionFontSize);

    auto* current = UiBuild::Node(e, p, "goCurrentFood", kCentre, {-PopupFactoryView::kFoodX, kFoodRowY}, kPlateSize);
    Food(e, current->gameObject(), ZV_FIELD(fields, imgCurrent), ZV_FIELD(fields, txtCurrentLv),
         ZV_FIELD(fields, txtCurrentExp));
    auto* arrow = UiBuild::Node(e, p, ZV_FIELD(fields, goArrow), kCentre, {0.f, kFoodRowY}, kArrowSize);
    UiBuild::Image(arrow->gameObject(), "Sprites/Factory/arrow")->SetRaycastTarget(false);
    auto* next = UiBuild::Node(e, p, ZV_FIELD(fields, goNextFood), kCentre, {PopupFactoryView::kFoodX, kFoodRowY}, kPlateSize);
    Food(e, next->gameObject(), ZV_FIELD(fields, imgNext), ZV_FIELD(fields, txtNextLv), ZV_FIELD(fields, txtNextExp));

    auto* piecesIcon = UiBuild::Node(e, p, "imgPieces", kCentre, kPiecesIconOffset, kPiecesIconSize);
    UiBuild::Image(piecesIcon->gameObject(), "Sprites/Battle/rewardPieces")->SetRaycastTarget(false);
    auto* bar = UiBuild::Node(e, p, ZV_FIELD(fields, sldProgress), kCentre, kSliderOffset, kSliderSize);
    UiBuild::Bar(e, bar->gameObject(), "Sprites/Factory/sliderBg", ZV_FIELD(fields, imgFillSliderProgress), kSprFillNormal, 0.f);
    UiBuild::Label(UiBuild::Fill(e, bar->gameObject(), ZV_FIELD(fields, txtPiecesProgress))->gameObject(), "",
                   kPiecesFontSize);

    auto* buttonNode = UiBuild::Node(e, p, ZV_FIELD(fields, btnUpgrade), kBottom, kButtonOffset, kButtonSize);
    auto* button = buttonNode->gameObject().AddComponent<engine::Button>();
    auto* imageNode = UiBuild::Fill(e, buttonNode->gameObject(), ZV_FIELD(fields, imgBtnUpgrade));
    engine::Image* buttonImage = UiBuild::Image(imageNode->gameObject(), kSprOff);
    button->SetTargetGraphic(buttonImage);
    // The grey image says "not yet" by itself; a disabled tint on top would only muddy it.
    button->SetTints(Palette::kButtonPlainTint, button->PressedTint(), Palette::kButtonPlainTint);
    button->SetInteractable(false);
    UiBuild::Label(UiBuild::Fill(e, buttonNode->gameObject(), ZV_FIELD(fields, txtButtonUpgrade))->gameObject(),
                   PopupFactoryView::kTextUpgrade, kButtonFontSize);

    auto* close = UiBuild::Node(e, p, ZV_FIELD(fields, btnClose), kTopRight, kCloseOffset, kCloseSize);
    UiBuild::Image(close->gameObject(), "Sprites/UI/close");
    close->gameObject().AddComponent<engine::Button>();

    // Made last so it is drawn last: grown to 4.5 times after an upgrade, it passes over the whole panel.
    auto* medal = UiBuild::Node(e, p, ZV_FIELD(fields, imgMedal), kTop, kMedalOffset, kMedalSize);
    UiBuild::Image(medal->gameObject(), "Sprites/Factory/medal")->SetRaycastTarget(false);
    UiBuild::Label(UiBuild::Node(e, medal->gameObject(), ZV_FIELD(fields, txtLv), kCentre, kLevelOffset, kLevelSize)
                       ->gameObject(),
                   "1", kLevelFontSize);

    auto* view = root.AddComponent<PopupFactoryView>();
    fields.Fill(*view);
    view->sprOn = kSprOn;
    view->sprOff = kSprOff;
    view->sprMax = kSprMax;
    view->sprSliderdProgressNormal = kSprFillNormal;
    view->sprSliderdProgressMax = kSprFillMax;
    view->sprSliderdProgressMaxLevel = kSprFillMaxLevel;
    // Drawn as the factory stands: the popup is on screen a frame before its view initialises.
    if (Singleton<ZVGame>::instance()) view->ShowAsItStands();
}

}  // namespace

engine::Template PopupFactoryView::BuildTemplate() { return {"PopupFactory", BuildPopupFactory}; }

}  // namespace Zorvale
