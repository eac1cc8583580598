// The battle HUD's refreshes, its buttons, the end of a stage and its layout.
#include "game/battle/BattleView.h"

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "framework/KLOHelper.h"
#include "framework/Singleton.h"
#include "framework/mvc/IPopup.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleMap.h"
#include "game/battle/Pet.h"
#include "game/battle/PetBattleModel.h"
#include "game/data/StageConfig.h"
#include "game/models/InGameModel.h"
#include "game/models/ModelManager.h"
#include "game/progression/popups/ChestView.h"
#include "game/progression/popups/PopupWinView.h"
#include "game/shell/AdsManager.h"
#include "game/shell/AnalyticController.h"
#include "game/shell/AudioManager.h"
#include "game/shell/Palette.h"
#include "game/shell/PopupManager.h"
#include "game/shell/UiBuild.h"
#include "game/shell/UiFields.h"

namespace Zorvale {

using engine::Vec2;
using KLOFramework::KLOHelper;
using KLOFramework::Singleton;
using KLOFramework::MVC::DataChangedEvent;
using KLOFramework::MVC::DataChangedListener;
using KLOFramework::MVC::EventBase;

namespace {

using namespace UiAnchor;

// Screen pixels. The title and its boss badge at the top; the buttons under the player's panel.
constexpr Vec2 kTitleOffset{0.f, -36.f};
constexpr Vec2 kTitleSize{420.f, 60.f};
constexpr Vec2 kBossOffset{-150.f, -36.f};
constexpr Vec2 kBossSize{72.f, 72.f};
// Both roll buttons use this place, since just one of them is shown at a time. With kReadyOffset
// the centres lie 340 apart; the buttons are 300 wide, which leaves a gap of 40 between roll and
// ready. A wider kButtonSize needs larger offsets.
constexpr Vec2 kRollOffset{-170.f, 80.f};
constexpr Vec2 kReadyOffset{170.f, 80.f};
constexpr Vec2 kButtonSize{300.f, 120.f};
constexpr Vec2 kDiceIconOffset{56.f, 4.f};
constexpr Vec2 kDiceIconSize{68.f, 68.f};
// Shifted to the right to leave room for the picture at the button's left side;
// kPlainCaptionOffset keeps the caption centred on a button without one.
constexpr Vec2 kCaptionOffset{40.f, 4.f};
constexpr Vec2 kCaptionSize{180.f, 60.f};
constexpr Vec2 kPlainCaptionOffset{0.f, 4.f};
// The pause button where the training screen has its settings button; the status line above the enemy,
// under the pause button and right of the enemy's panel.
constexpr Vec2 kPauseOffset{-56.f, -52.f};
constexpr Vec2 kPauseSize{88.f, 88.f};
constexpr Vec2 kPauseIconSize{56.f, 56.f};
constexpr Vec2 kStatusOffset{-186.f, -150.f};
constexpr Vec2 kStatusSize{320.f, 56.f};
constexpr int kTitleFont = 44;
constexpr int kButtonFont = 38;
constexpr int kStatusFont = 28;

void Play(AudioType type) {
    if (AudioManager* audio = Singleton<AudioManager>::instance()) audio->PlayEffect(type);
}

// Returns nullptr when there is no popup manager, so a caller that depends on the popup must check
// the result, as OpenPause does. onInit is handed on to the manager and receives the popup's
// object, which is how ShowChest passes data to the popups it opens.
engine::GameObject* ShowPopup(PopupType type, const std::function<void(engine::GameObject&)>& onInit = nullptr) {
    PopupManager* popups = Singleton<PopupManager>::instance();
    if (!popups) {
        engine::Log::Error(KLOHelper::Format("Popup {0} is not found", type));
        return nullptr;
    }
    return popups->ShowPopup(type, onInit);
}

// Builds the picture, the optional die icon and the caption under one node anchored at the bottom,
// then puts the Button on that node. The icon is no raycast target, so a tap on it is not caught
// by the icon itself.
engine::Button* MakeButton(engine::Engine& e, engine::GameObject& parent, const std::string& name,
                           const std::string& sprite, Vec2 offset, const std::string& caption, bool withDie,
                           Vec2 captionAt) {
    engine::GameObject& go = UiBuild::Node(e, parent, name, kBottom, offset, kButtonSize)->gameObject();
    UiBuild::Image(go, sprite);
    if (withDie) {
        engine::Image* die =
            UiBuild::Image(UiBuild::Node(e, go, "imgDice", kLeft, kDiceIconOffset, kDiceIconSize)->gameObject(),
                           "Sprites/UI/Dice6");
        die->SetPreserveAspect(true);
        die->SetRaycastTarget(false);
    }
    UiBuild::Label(UiBuild::Node(e, go, "txtCaption", kCentre, captionAt, kCaptionSize)->gameObject(), caption,
                   kButtonFont);
    return go.AddComponent<engine::Button>();
}

}  // namespace

// Before initialisation this just stores the pet. The handlers read _model each time they run, so
// a later call switches the HUD to another pet without registering anything again. With a null pet
// RefreshButtons leaves the buttons as they are and the status line is hidden.
void BattleView::Set(Pet* model) {
    _model = engine::Ref<Pet>(model);
    if (IsInited()) NotifyAllDataChanged();
}

// Wires the HUD in two steps: model events raise a view key, and the key's handler redraws one
// part. For example, SetIsReady on a pet's battle model raises "IsReady", which notifies
// "txtEnemyStatus-text", which runs RefreshEnemyStatus. A new part of the HUD needs both its key
// and the model event that triggers it.
void BattleView::OnViewInit() {
    // Without a running battle or a stage row the title and the badge stay as they were. The badge
    // starts hidden in the template, and this handler is what turns it on for a boss stage.
    AddDataKeyListen<engine::Text>("txtStage-active", txtStage.Get(), [this](engine::Text& label, const EventBase&) {
        const BattleController* battle = Singleton<BattleController>::instance();
        const StageConfigItem* stage = battle ? battle->CfgStage() : nullptr;
        if (!stage) return;
        label.SetText(KLOHelper::Format(kStageFormat, stage->mapId));
        if (engine::Image* badge = imgBoss.Get()) badge->gameObject().SetActive(StageConfig::IsBossStage(stage->mapId));
    });
    AddDataKeyListen<engine::Button>("btn-active", btnRollDice.Get(),
                                     [this](engine::Button&, const EventBase&) { RefreshButtons(); });
    AddDataKeyListen<engine::Button>("btnAds-active", btnRollDiceAds.Get(),
                                     [this](engine::Button&, const EventBase&) { RefreshRollKind(); });
    AddDataKeyListen<engine::Text>("txtEnemyStatus-text", txtEnemyStatus.Get(),
                                   [this](engine::Text& label, const EventBase&) { RefreshEnemyStatus(label); });

    // Either pet's turn changes the buttons: the player's own, and the round that both start together.
    ListenDataChanged(PetBattleModel::dataChangedEvent, "IsCanRollDice",
                      DataChangedListener::Callback([this](const DataChangedEvent&) { NotifyDataChanged("btn-active"); }));
    // Either pet's readiness: the player's shows the status line, the enemy's changes what it says.
    ListenDataChanged(PetBattleModel::dataChangedEvent, "IsReady", DataChangedListener::Callback([this](const DataChangedEvent&) {
                          NotifyDataChanged("txtEnemyStatus-text");
                      }));
    // The number of rolls in the phase decides between the free button and the ad button, so a
    // change of it swaps them through RefreshRollKind.
    ListenDataChanged(InGameModel::dataChangedEvent, "RollAmountInPhase",
                      DataChangedListener::Callback([this](const DataChangedEvent&) { NotifyDataChanged("btnAds-active"); }));
    // The event is shared by both pets' battle models, so the sender is compared with the
    // player's; without that the screen would flash for the enemy's hits too. The model is looked
    // up on each event because Pet::Init replaces it with a new one.
    ListenDataChanged(PetBattleModel::dataChangedEvent, "Hp", DataChangedListener::Callback([this](const DataChangedEvent& e) {
                          const Pet* pet = _model.Get();
                          if (pet && pet->BattleModel() &&
                              e.sender() == static_cast<const KLOFramework::MVC::ModelBase*>(pet->BattleModel()))
                              Flash();
                      }));

    // The callbacks below hold this Ref and test it before use, not a bare this: a click handler,
    // an ad's reward or the end of a stage may run after the view has gone.
    engine::Ref<BattleView> self(this);
    if (engine::Button* b = btnRollDice.Get())
        b->onClick().AddListener([self] {
            if (BattleView* view = self.Get()) {
                Play(AudioType::Button);
                view->RollDice();
            }
        });
    if (engine::Button* b = btnRollDiceAds.Get())
        b->onClick().AddListener([self] {
            AdsManager* ads = Singleton<AdsManager>::instance();
            if (!self || !ads) return;
            // The reward may come after the round has moved on; RollDice checks the pet may still roll.
            ads->ShowAds(AdsManager::AdsType::Reward, [self](bool success) {
                BattleView* view = self.Get();
                // An ad that ends without success rolls nothing. The sound belongs to the granted
                // reward, so it plays here and not at the tap that opens the ad.
                if (!view || !success) return;
                Play(AudioType::Button);
                view->RollDice();
            });
        });
    if (engine::Button* b = btnReady.Get())
        b->onClick().AddListener([self] {
            BattleView* view = self.Get();
            if (!view) return;
            Play(AudioType::Button);
            // Pet::Ready clears the roll flag, so a second tap fails this test and the pet does
            // not announce itself as ready twice in one round.
            if (Pet* pet = view->_model.Get(); pet && pet->IsCanRollDice()) pet->Ready();
        });
    if (engine::Button* b = btnPause.Get())
        b->onClick().AddListener([self] {
            BattleView* view = self.Get();
            if (!view) return;
            Play(AudioType::Button);
            view->OpenPause();
        });

    // onStageOver belongs to the controller's class and not to one battle, so the listener stays
    // registered until OnDestroy removes it with this token.
    _stageOverToken = BattleController::onStageOver.AddListener([self](bool isWin, const StageConfigItem& cfg) {
        if (BattleView* view = self.Get()) view->OnStageOver(isWin, cfg);
    });
    _hasStageOverToken = true;

    if (AudioManager* audio = Singleton<AudioManager>::instance()) audio->PlayMusic(AudioType::BackgroundBattle);
}

void BattleView::OnDestroy() {
    ViewBase::OnDestroy();
    // The flag tells whether the token was ever issued: the token starts at 0, which alone doesn't
    // show that nothing was registered. A view destroyed before OnViewInit therefore removes
    // nothing.
    if (_hasStageOverToken) BattleController::onStageOver.RemoveListener(_stageOverToken);
    _hasStageOverToken = false;
}

// Sets all three buttons, including the roll button that is hidden at the moment, so that
// RefreshRollKind can swap the two without having to correct their state. The pet's own flag is
// the single source: it drops on a roll or on ready and comes back with TurnStart or a new round.
void BattleView::RefreshButtons() {
    const Pet* pet = _model.Get();
    if (!pet) return;
    const bool can = pet->IsCanRollDice();
    for (const engine::Ref<engine::Button>& button : {btnRollDice, btnRollDiceAds, btnReady})
        if (engine::Button* b = button.Get()) b->SetInteractable(can);
}

// Shows exactly one of the two roll buttons, which share a place on the screen. Whether they react
// to a tap is left to RefreshButtons. Without the models both keep their last state.
void BattleView::RefreshRollKind() {
    const ModelManager* models = Singleton<ModelManager>::instance();
    if (!models || !models->inGameModel) return;
    const bool free = models->inGameModel->IsRollDiceFree();
    if (engine::Button* b = btnRollDice.Get()) b->gameObject().SetActive(free);
    if (engine::Button* b = btnRollDiceAds.Get()) b->gameObject().SetActive(!free);
}

// The line needs a player's pet that is ready and an enemy with a battle model. If the player is
// ready and the enemy is not, it says the enemy is rolling; once the enemy's IsReady turns true,
// the same key runs again and the text changes. Pet::OnRoundStart clears IsReady, which hides the
// plate. The _isStageOver test keeps a late event from showing it again after the end.
void BattleView::RefreshEnemyStatus(engine::Text& label) {
    const Pet* pet = _model.Get();
    const BattleController* battle = Singleton<BattleController>::instance();
    const Pet* enemy = battle ? battle->GetEnemyPet() : nullptr;
    const bool shown = !_isStageOver && pet && pet->BattleModel() && pet->BattleModel()->IsReady() && enemy &&
                       enemy->BattleModel();
    if (engine::GameObject* plate = goEnemyStatus.Get()) plate->SetActive(shown);
    if (shown) label.SetText(enemy->BattleModel()->IsReady() ? kEnemyReadyText : kEnemyRollingText);
}

// The order matters: first the managers are checked, then whether a menu is already up, and only
// then is the battle paused, because Pause changes the battle's state. The menu is kept in
// _pauseMenu so that OnStageOver can close it.
void BattleView::OpenPause() {
    BattleController* battle = Singleton<BattleController>::instance();
    PopupManager* popups = Singleton<PopupManager>::instance();
    if (!battle || !popups) {
        engine::Log::Error("BattleView: no battle controller or popup manager to pause with");
        return;
    }
    // A second tap while the menu opens, or a tap once the stage is over, pauses nothing.
    if (popups->IsShowing(PopupType::Pause) || !battle->Pause()) return;
    // Without its menu the pause would have no way on: the battle goes on instead.
    _pauseMenu = engine::Ref<engine::GameObject>(ShowPopup(PopupType::Pause));
    if (!_pauseMenu) battle->Resume();
}

void BattleView::RollDice() {
    // A tap that lands in the same frame as the end of the turn, or a reward that arrives late, rolls
    // nothing: a second die in one turn would count twice.
    if (Pet* pet = _model.Get(); pet && pet->IsCanRollDice()) pet->RollDice();
}

// Fades the overlay to full alpha in 0.1 s and back to clear in 0.35 s, 0.45 s in all.
void BattleView::Flash() {
    engine::Image* overlay = imgTakeDamage.Get();
    if (!overlay) return;
    // A second hit within that time must end the running fade first, or two sequences would write
    // the overlay's alpha at once. DoKill finds the old one because each sequence is given the
    // overlay as its target below.
    engine::DoKill(*overlay);
    auto get = [overlay] { return overlay->GetColor(); };
    auto set = [overlay](engine::Color c) { overlay->SetColor(c); };
    engine::CreateSequence()
        .Append(engine::DoFade(*overlay, get, set, 1.f, kFlashInSeconds))
        .Append(engine::DoFade(*overlay, get, set, 0.f, kFlashOutSeconds))
        .SetTarget(engine::TweenTarget(*overlay));
}

// Runs in a fixed order: clear the HUD, log the result, stop here if the player left, then play
// the loser's end and open the result. The result popups wait for the loser's animation, except
// when there is no loser to animate; then they open at once.
void BattleView::OnStageOver(bool isWin, const StageConfigItem& cfg) {
    // No pause once the stage is over: the button goes, and a menu opened in the frame of the killing
    // strike closes (the battle has already resumed).
    _isStageOver = true;
    if (engine::Button* b = btnPause.Get()) b->gameObject().SetActive(false);
    if (engine::GameObject* plate = goEnemyStatus.Get()) plate->SetActive(false);
    if (engine::GameObject* menu = _pauseMenu.Get())
        if (auto* popup = menu->GetComponent<KLOFramework::MVC::IPopup>()) popup->Close();

    AnalyticController* analytics = Singleton<AnalyticController>::instance();
    if (analytics) {
        if (isWin) analytics->LogClearStage(cfg.mapId);
        else analytics->LogLoseStage(cfg.mapId);
    }
    const BattleController* battle = Singleton<BattleController>::instance();
    // A stage the player left is counted like any lost stage, but no pet died and the battle goes back to
    // training at once: nothing to play.
    if (battle && battle->IsLeavingStage()) return;

    Play(AudioType::Die);
    // A won stage has the enemy as its loser, a lost one the player's pet. Without a controller
    // there is no loser, and the fallback below offers the result directly.
    Pet* loser = battle ? (isWin ? battle->GetEnemyPet() : battle->GetUserPet()) : nullptr;
    engine::Ref<BattleView> self(this);

    // The point the chest starts from, taken where the enemy's body stood. It is read now, before
    // the animation, and turned from world to screen coordinates. Without a main camera the world
    // point is passed as it is; without a map or its body marker the point stays at zero.
    engine::Vec3 chestAt{};
    if (isWin) {
        BattleMap* map = BattleController::map();
        if (map && map->enemyBodyPos) {
            const engine::Vec3 body = map->enemyBodyPos->transform().Position();
            const engine::Camera* camera = engine::Camera::Main();
            chestAt = camera ? camera->WorldToScreenPoint(body) : body;
        }
    } else {
        Play(AudioType::Lose);
    }

    // Without the loser on screen there is nothing to play; the result must still be offered.
    if (!loser) {
        engine::Log::Error("BattleView: the stage ended without its losing pet on screen");
        if (isWin) ShowChest(chestAt, cfg);
        else ShowLose();
        return;
    }

    engine::Transform& t = loser->transform();
    auto sequence = engine::CreateSequence();
    // A won stage takes 0.5 s of shaking and 0.5 s of shrinking, so the chest comes after 1 s. A
    // lost stage holds for another 0.3 s, so its popup comes after 1.3 s. InBack swells the pet
    // slightly before it shrinks.
    sequence
        .Append(engine::DoShakePosition(t, kDefeatShakeSeconds, kDefeatShakeStrength, kDefeatShakeVibrato,
                                        kDefeatShakeRandomness, false, true))
        .Append(engine::DoScale(t, 0.f, kDefeatShrinkSeconds).SetEase(engine::EaseType::InBack));
    if (!isWin) sequence.AppendInterval(kLoseHoldSeconds);
    // Copied because cfg is a reference that is good for the duration of the event, while the
    // completion callback runs a second or more later.
    const StageConfigItem stage = cfg;
    sequence.SetTarget(engine::TweenTarget(t)).OnComplete([self, isWin, chestAt, stage] {
        BattleView* view = self.Get();
        if (!view) return;
        if (isWin) view->ShowChest(chestAt, stage);
        else view->ShowLose();
    });
}

void BattleView::ShowLose() { ShowPopup(PopupType::Lose); }

// Opens the chest popup and chains the win popup to it: tapping the chest runs onClick, which
// waits 0.25 s and then opens the win popup with the stage's row. The row is taken by value and
// copied into each callback, since they all run after this method has returned.
void BattleView::ShowChest(engine::Vec3 startPos, StageConfigItem cfg) {
    Play(AudioType::GetItem);
    engine::Ref<BattleView> self(this);
    std::function<void()> onClick = [self, cfg] {
        if (!self) return;
        // The delay has the view as its tween target, and the Ref is tested again when it ends,
        // because the view may go during the wait.
        engine::CreateSequence()
            .AppendInterval(kWinPopupDelaySeconds)
            .SetTarget(engine::TweenTarget(*self.Get()))
            .OnComplete([self, cfg] {
                if (!self) return;
                ShowPopup(PopupType::Win, [cfg](engine::GameObject& go) {
                    if (auto* win = go.GetComponent<PopupWinView>()) win->Set(cfg);
                    else engine::Log::Error("BattleView: the win popup has no PopupWinView");
                });
            });
    };
    ShowPopup(PopupType::Chest, [startPos, onClick](engine::GameObject& go) {
        if (auto* chest = go.GetComponent<ChestView>()) chest->Set(startPos, onClick);
        else engine::Log::Error("BattleView: the chest popup has no ChestView");
    });
}

// Builds the node tree first and adds the BattleView last. Each ZV_FIELD names a node after a
// member, and Fill then sets those members on the finished view, so a new node with a field has to
// be created before the Fill call.
engine::Template BattleView::BuildTemplate() {
    return {"BattleView", [](engine::GameObject& root) {
                engine::Engine& e = root.engine();
                UiFields<BattleView> fields;
                engine::RectTransform::Ensure(root)->Stretch();

                // Over the whole screen and clear until the player's pet is hit; it never takes a tap.
                auto* overlay = UiBuild::Image(UiBuild::Fill(e, root, ZV_FIELD(fields, imgTakeDamage))->gameObject(),
                                               "Sprites/Battle/damageOverlay", Palette::kDamageOverlayClear);
                overlay->SetRaycastTarget(false);

                UiBuild::Label(
                    UiBuild::Node(e, root, ZV_FIELD(fields, txtStage), kTop, kTitleOffset, kTitleSize)->gameObject(),
                    "Stage", kTitleFont);
                auto* badge = UiBuild::Node(e, root, ZV_FIELD(fields, imgBoss), kTop, kBossOffset, kBossSize);
                engine::Image* boss = UiBuild::Image(badge->gameObject(), "Sprites/Battle/bossBadge");
                boss->SetPreserveAspect(true);
                boss->SetRaycastTarget(false);
                badge->gameObject().SetActive(false);

                MakeButton(e, root, ZV_FIELD(fields, btnRollDice), "Sprites/UI/btnGreen", kRollOffset, "ROLL", true,
                           kCaptionOffset);
                // Takes the same place as the free roll button and starts hidden, so the HUD opens
                // with the free one until RefreshRollKind has looked at the model. It gets no die
                // node, but its caption is shifted like that of the free button.
                engine::Button* ads =
                    MakeButton(e, root, ZV_FIELD(fields, btnRollDiceAds), "Sprites/UI/btnAds", kRollOffset, "ROLL", false,
                               kCaptionOffset);
                ads->gameObject().SetActive(false);
                MakeButton(e, root, ZV_FIELD(fields, btnReady), "Sprites/UI/btnRed", kReadyOffset, "READY", false,
                           kPlainCaptionOffset);

                auto* pause = UiBuild::Node(e, root, ZV_FIELD(fields, btnPause), kTopRight, kPauseOffset, kPauseSize);
                UiBuild::Image(pause->gameObject(), "Sprites/UI/btnRound");
                engine::Image* bars = UiBuild::Image(
                    UiBuild::Node(e, pause->gameObject(), "imgPause", kCentre, {}, kPauseIconSize)->gameObject(),
                    "Sprites/UI/pause");
                bars->SetPreserveAspect(true);
                bars->SetRaycastTarget(false);
                pause->gameObject().AddComponent<engine::Button>();

                // Hidden until the player's pet is ready; it never takes a tap.
                auto* status =
                    UiBuild::Node(e, root, ZV_FIELD(fields, goEnemyStatus), kTopRight, kStatusOffset, kStatusSize);
                UiBuild::Image(status->gameObject(), "Sprites/Battle/statusPlate")->SetRaycastTarget(false);
                // The label is a child of the plate, so switching the plate on or off takes the
                // text with it. The text set here is a placeholder that RefreshEnemyStatus
                // replaces whenever it shows the line.
                UiBuild::Label(UiBuild::Fill(e, status->gameObject(), ZV_FIELD(fields, txtEnemyStatus))->gameObject(),
                               kEnemyRollingText, kStatusFont);
                status->gameObject().SetActive(false);

                fields.Fill(*root.AddComponent<BattleView>());
            }};
}

}  // namespace Zorvale
