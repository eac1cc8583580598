// The training HUD: its buttons, data keys, listeners and layout.
#include "game/training/MenuView.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/KLOHelper.h"
#include "framework/Singleton.h"
#include "framework/mvc/SaveBatch.h"
#include "game/data/ConfigManager.h"
#include "game/data/ZVConfig.h"
#include "game/models/ModelManager.h"
#include "game/progression/FactoryController.h"
#include "game/progression/QuestController.h"
#include "game/shell/AudioManager.h"
#include "game/shell/Palette.h"
#include "game/shell/PopupManager.h"
#include "game/shell/UiBuild.h"
#include "game/shell/UiFields.h"
#include "game/training/GameController.h"
#include "game/training/StatPanelView.h"
#include "game/training/TrainingController.h"

namespace Zorvale {

using engine::Vec2;
using KLOFramework::KLOHelper;
using KLOFramework::Singleton;
using KLOFramework::MVC::DataChangedEvent;
using KLOFramework::MVC::DataChangedListener;
using KLOFramework::MVC::EventBase;

namespace {

using namespace UiAnchor;

// Layout in screen pixels of the 720 x 1280 safe area: a top bar (credits, settings) and the three stat
// panels, anchored to the screen's top edge; the pet's name plate and one button on each side above the
// eating spots, which stay beside the pet in the safe area; and a bottom row below the board (auto-merge,
// buy, battle), anchored to the screen's bottom edge.
constexpr Vec2 kCreditsOffset{112.f, -52.f};
// Offsets lead from the anchor to the centre of a piece, because UiBuild::Node uses a centre
// pivot. This panel, 190 wide and centred at 112, spans x 17 to 207 from the screen's left edge.
constexpr Vec2 kCreditsSize{190.f, 72.f};
constexpr Vec2 kCreditIconOffset{38.f, 0.f};
constexpr Vec2 kCreditIconSize{60.f, 60.f};
constexpr Vec2 kCreditTextOffset{22.f, 0.f};
constexpr Vec2 kCreditTextSize{120.f, 60.f};
// Centred at 252 with a width of 88, the plus button spans x 208 to 296, so it starts one pixel
// after the credits panel ends at 207. Widening the panel means moving this button too.
constexpr Vec2 kBuyFoodOffset{252.f, -52.f};
constexpr Vec2 kRoundButtonSize{88.f, 88.f};
constexpr Vec2 kSettingOffset{-56.f, -52.f};

constexpr float kPanelRowY = -168.f;
// Distance between the centres of neighbouring stat panels. Build places them at -236, 0 and 236
// from the anchor, so the row stays symmetric about the middle panel.
constexpr float kPanelPitch = 236.f;

constexpr Vec2 kPetNameOffset{0.f, -262.f};
constexpr Vec2 kPetNameSize{300.f, 56.f};

constexpr Vec2 kUpgradeOffset{62.f, -300.f};
// Mirrors the upgrade button: 96 wide and centred 62 in from its side, each leaves 14 pixels to
// the edge of the safe area. Change both x offsets together to keep them level with each other.
constexpr Vec2 kQuestOffset{-62.f, -300.f};
constexpr Vec2 kSideButtonSize{96.f, 96.f};
constexpr Vec2 kSideIconSize{64.f, 64.f};
// Measured from the button's bottom edge to the label's centre. At 34 high the label reaches from
// 3 above that edge to 31 below it, so it hangs under the button and clears the icon.
constexpr Vec2 kFactoryLevelOffset{0.f, -14.f};
constexpr Vec2 kFactoryLevelSize{110.f, 34.f};
// The badge's centre lies 10 inside the button's top right corner. With a half size of 19 it
// sticks out 9 pixels past both edges.
constexpr Vec2 kBadgeOffset{-10.f, -10.f};
constexpr Vec2 kBadgeSize{38.f, 38.f};

constexpr Vec2 kCreateFoodOffset{0.f, 92.f};
// Centred 92 above the bottom edge, the button covers y 30 to 154. The full-board word, 112 high
// and centred at 222, covers 166 to 278, which leaves a gap of 12 between them before the word
// rises.
constexpr Vec2 kCreateFoodSize{300.f, 124.f};
constexpr Vec2 kCreateIconOffset{56.f, 4.f};
constexpr Vec2 kCreateIconSize{76.f, 76.f};
constexpr Vec2 kCreateTextOffset{42.f, 4.f};
constexpr Vec2 kCreateTextSize{210.f, 64.f};
// On a 720 wide screen the bottom row reads: auto-merge x 38 to 162, food button 210 to 510,
// battle 550 to 690. The outer two hang on the corners, so a narrower screen closes these gaps
// first.
constexpr Vec2 kAutoMergeOffset{100.f, 92.f};
constexpr Vec2 kAutoMergeSize{124.f, 124.f};
constexpr Vec2 kAutoMergeIconOffset{0.f, 14.f};
constexpr Vec2 kAutoMergeIconSize{76.f, 76.f};
constexpr Vec2 kRemainTimeOffset{0.f, 22.f};
constexpr Vec2 kRemainTimeSize{116.f, 34.f};
constexpr Vec2 kBattleOffset{-100.f, 92.f};
constexpr Vec2 kBattleSize{140.f, 124.f};
constexpr Vec2 kBattleIconOffset{0.f, 16.f};
constexpr Vec2 kBattleIconSize{64.f, 64.f};
constexpr Vec2 kBattleTextOffset{0.f, 22.f};
constexpr Vec2 kBattleTextSize{130.f, 36.f};

// The "Board is full" word: over the board's bottom edge, above the food button, on a light glow.
constexpr Vec2 kBoardFullOffset{0.f, 222.f};
constexpr Vec2 kBoardFullSize{480.f, 112.f};
constexpr Vec2 kBoardFullTextOffset{0.f, 16.f};
constexpr Vec2 kBoardFullTextSize{460.f, 48.f};
constexpr Vec2 kBoardFullHintOffset{0.f, -24.f};
constexpr Vec2 kBoardFullHintSize{460.f, 34.f};
constexpr float kBoardFullGlowAlpha = 0.85f;
constexpr float kBoardFullPopFrom = 0.6f;
constexpr float kBoardFullPopSeconds = 0.2f;
constexpr float kBoardFullRise = 36.f;
constexpr float kBoardFullFadeSeconds = 0.4f;
// A sideways "no": pixels, swings per second, no random turn (so it stays horizontal).
constexpr float kFullShakeStrength = 14.f;
constexpr int kFullShakeVibrato = 14;

constexpr int kCreditFont = 40;
constexpr int kPlusFont = 52;
constexpr int kPetNameFont = 30;
constexpr int kFactoryLevelFont = 24;
constexpr int kBadgeFont = 24;
constexpr int kCreateFoodFont = 34;
constexpr int kRemainTimeFont = 26;
constexpr int kBattleFont = 28;
constexpr int kBoardFullFont = 38;
constexpr int kBoardFullHintFont = 24;

// A scene without an audio manager plays nothing and logs nothing, so callers need no check of
// their own. ShowPopup differs: there a missing manager is logged as an error, since the player's
// tap would have no visible result.
void PlayEffect(AudioType type) {
    if (AudioManager* audio = Singleton<AudioManager>::instance()) audio->PlayEffect(type);
}

void ShowPopup(PopupType type) {
    if (PopupManager* popups = Singleton<PopupManager>::instance()) popups->ShowPopup(type);
    else engine::Log::Error(KLOHelper::Format("Popup {0} is not found", type));
}

ModelManager* Models() { return Singleton<ModelManager>::instance(); }

engine::RectTransform* Node(engine::Engine& e, engine::GameObject& parent, const std::string& name, Vec2 anchor,
                            Vec2 offset, Vec2 size) {
    return UiBuild::Node(e, parent, name, anchor, offset, size);
}

// Icons sit on top of buttons and panels, so they let raycasts through; otherwise the middle of a
// button would belong to its icon. The aspect is preserved because the sprite may not match the
// square box it is given.
void Icon(engine::Engine& e, engine::GameObject& parent, const std::string& name, const std::string& sprite,
          Vec2 anchor, Vec2 offset, Vec2 size) {
    engine::Image* image = UiBuild::Image(Node(e, parent, name, anchor, offset, size)->gameObject(), sprite);
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
}

// Unlike the icons and labels, the face image keeps its raycast setting, as it is the surface that
// receives the press for the Button added after it.
engine::Button* MakeButton(engine::Engine& e, engine::GameObject& parent, const std::string& name,
                           const std::string& sprite, Vec2 anchor, Vec2 offset, Vec2 size) {
    engine::GameObject& go = Node(e, parent, name, anchor, offset, size)->gameObject();
    UiBuild::Image(go, sprite);
    return go.AddComponent<engine::Button>();
}

// Returns the badge object itself rather than its image, because the view shows and hides the
// mark, text included, by switching this one object.
engine::GameObject* Badge(engine::Engine& e, engine::GameObject& button, const std::string& name) {
    engine::GameObject& go = Node(e, button, name, kTopRight, kBadgeOffset, kBadgeSize)->gameObject();
    UiBuild::Image(go, "Sprites/UI/badge")->SetRaycastTarget(false);
    UiBuild::Label(UiBuild::Fill(e, go, "txtMark")->gameObject(), "!", kBadgeFont);
    return &go;
}

}  // namespace

std::string MenuView::RemainTimeText(const engine::DateTime& startAutoMerge, const engine::DateTime& now) {
    // The end of the auto-merge run minus now, in seconds. With 65.9 seconds left, whole becomes
    // 65 and the text is "01:05".
    const double remaining = startAutoMerge.AddMinutes(ZVConfig::CONST::AUTO_MERGE).SecondsSince(now);
    // Written as a negated comparison so that a NaN ends here as well as zero and negative values,
    // before the cast to an integer. A run that has ended, or none in progress, reads "00:00".
    if (!(remaining > 0)) return "00:00";
    const long long whole = static_cast<long long>(std::floor(remaining));
    char text[16];
    // The second remainder by 60 keeps the minutes to two digits and drops whole hours: 3700
    // seconds would read "01:40". The longest text is five characters and its terminator, well
    // within the buffer.
    std::snprintf(text, sizeof text, "%02lld:%02lld", whole / 60 % 60, whole % 60);
    return text;
}

// Wires the buttons, then the data keys, then the model listeners, and loads the game last. A key
// has a function that draws one widget; it runs again when one of the events listed with it fires
// or when NotifyDataChanged names it.
void MenuView::OnViewInit() {
    // Click callbacks capture this Ref by value and test it before acting, so a click delivered
    // after the view is gone does nothing.
    engine::Ref<MenuView> self(this);
    // For the buttons that just open a popup. Each callback holds its own copy of the popup type,
    // and a button missing from the layout is skipped. The food button is wired apart from these
    // because its tap may buy, open a popup or report a full board.
    auto wire = [self](const engine::Ref<engine::Button>& button, PopupType popup) {
        if (engine::Button* b = button.Get())
            b->onClick().AddListener([self, popup] {
                if (!self) return;
                PlayEffect(AudioType::Button);
                ShowPopup(popup);
            });
    };
    if (engine::Button* b = btnCreateFood.Get())
        b->onClick().AddListener([self] {
            if (MenuView* view = self.Get()) view->CreateFood();
        });
    wire(btnBuyFood, PopupType::BuyFood);
    wire(btnAutoMerge, PopupType::AutoMerge);
    wire(btnBattle, PopupType::Map);
    wire(btnUpgrade, PopupType::Factory);
    wire(btnSetting, PopupType::Setting);
    wire(btnQuest, PopupType::Quest);

    // No event is listed, so later redraws come from the three listeners further down that name
    // this key: the current slot, an added pet and the HP level can each change which name
    // applies.
    AddDataKeyListen<engine::Text>("txtPetName-text", txtPetName.Get(),
                                   [this](engine::Text& label, const EventBase&) { RefreshPetName(label); });
    AddDataKeyListen<engine::Text>(
        "txtFactoryLevel-text", txtFactoryLevel.Get(),
        [](engine::Text& label, const EventBase&) {
            if (const ModelManager* models = Models(); models && models->factoryModel)
                label.SetText(KLOHelper::Format("Lv.{0}", models->factoryModel->Level()));
        },
        {FactoryModel::dataChangedEvent});
    AddDataKeyListen<engine::GameObject>(
        "goNotifyUpgrade-active", goNotifyUpgrade.Get(),
        [](engine::GameObject& badge, const EventBase&) {
            const FactoryController* factory = Singleton<FactoryController>::instance();
            badge.SetActive(factory && factory->CanUpgradeFactory());
        },
        {FactoryModel::dataChangedEvent});
    // Listens to three models because quest, stage and pet changes each ask the quest controller
    // again. Without a controller the badge is switched off rather than left as it was.
    AddDataKeyListen<engine::GameObject>(
        "goNotifyQuest-active", goNotifyQuest.Get(),
        [](engine::GameObject& badge, const EventBase&) {
            const QuestController* quests = Singleton<QuestController>::instance();
            badge.SetActive(quests && quests->IsCanClaimQuest());
        },
        {QuestModel::dataChangedEvent, StageModel::dataChangedEvent, PetModel::dataChangedEvent});
    AddDataKeyListen<engine::Text>("txtFoodCreate-text", txtFoodCreate.Get(), [](engine::Text& label, const EventBase&) {
        if (const ModelManager* models = Models(); models && models->currencyModel)
            label.SetText(std::to_string(models->currencyModel->FoodCreate()));
    });
    // The countdown moves with the clock while the stored start time stays the same, so no model
    // change would announce a new second. It is therefore redrawn on the application's update
    // event.
    AddDataKeyListen<engine::Text>(
        "txtRemainTime-text", txtRemainTime.Get(),
        [](engine::Text& label, const EventBase&) {
            if (const ModelManager* models = Models(); models && models->userModel)
                label.SetText(RemainTimeText(models->userModel->StartAutoMerge(), engine::LocalClock::Global().Now()));
        },
        {KLOFramework::MVC::AppBase::UpdateEvent});

    // Asked every frame: a slot frees when an eaten or merged item goes and when a move lands, and the
    // button must brighten at once.
    AddDataKeyListen<engine::Button>(
        "btnCreateFood-full", btnCreateFood.Get(),
        [this](engine::Button&, const EventBase&) { ShowBoardFull(IsBoardFull()); },
        {KLOFramework::MVC::AppBase::UpdateEvent});

    // Makes a listener that redraws one key. It captures the pointer and not the text, so pass
    // string literals or other strings that live as long as the view.
    auto refresh = [this](const char* key) {
        return DataChangedListener::Callback([this, key](const DataChangedEvent&) { NotifyDataChanged(key); });
    };
    // The key's own registration lists no event, so without this listener the number would not
    // follow a purchase: CreateFood changes the count and leaves the label alone.
    ListenDataChanged(CurrencyModel::dataChangedEvent, "FoodCreate", refresh("txtFoodCreate-text"));
    ListenDataChanged(PetListModel::dataChangedEvent, "CurrentSlotId", refresh("txtPetName-text"));
    ListenDataChanged(PetListModel::dataChangedEvent, "AddPet", refresh("txtPetName-text"));
    ListenDataChanged(PetModel::dataChangedEvent, "LvHp", refresh("txtPetName-text"));
    ListenDataChanged(PetModel::dataChangedEvent, "IsEvolution",
                      DataChangedListener::Callback([this](const DataChangedEvent&) { FadeUI(); }));

    // Comes after the listeners are in place, so that changes made while the pet and the board
    // load can already reach the HUD. Moving it up would let those changes pass unheard.
    if (GameController* game = Singleton<GameController>::instance()) game->LoadGame();
    else engine::Log::Error("MenuView: no GameController in the training scene; nothing loaded");
    if (AudioManager* audio = Singleton<AudioManager>::instance()) audio->PlayMusic(AudioType::Background);

    // The badges pulse even while hidden, so a badge that appears is already in step.
    for (const engine::Ref<engine::GameObject>& badge : {goNotifyUpgrade, goNotifyQuest})
        if (engine::GameObject* go = badge.Get())
            engine::DoScale(go->transform(), kBadgeScale, kBadgeSeconds).SetLoops(-1, engine::LoopType::Yoyo);
}

// Spends one food credit on one random item. Credits are checked first and the board second, so a
// player with neither credits nor space is sent to the buy popup. Each early return leaves the
// credit count untouched.
void MenuView::CreateFood() {
    ModelManager* models = Models();
    CurrencyModel* currency = models ? models->currencyModel : nullptr;
    if (!currency) {
        engine::Log::Error("MenuView: no currency model; no food bought");
        return;
    }
    if (!currency->IsEnoughFoodCreate()) {
        PlayEffect(AudioType::Button);
        ShowPopup(PopupType::BuyFood);
        return;
    }
    TrainingController* board = Singleton<TrainingController>::instance();
    // Logs and carries on: the next condition tests the board again and takes the failure branch,
    // where the tap still gets its click sound but no full-board word.
    if (!board) engine::Log::Error("MenuView: no TrainingController in the scene; no food bought");
    // The item and its credit are one commit: a kill can give neither a free item nor a lost credit.
    KLOFramework::MVC::SaveBatch batch(*models);
    if (!board || !board->SpawnRandomFood()) {
        PlayEffect(AudioType::Button);
        // A false result from the spawn is shown to the player as a full board. The word is
        // skipped when there is no board at all, since that is a setup error already logged.
        if (board) PlayBoardFull();
        return;
    }
    PlayEffect(AudioType::FoodSpawn);
    // The credit is taken after the spawn has succeeded, so 5 credits become 4 only when an item
    // has appeared. The batch is still open here and closes when the function returns, after the
    // write below.
    currency->SetFoodCreate(currency->FoodCreate() - 1);
    models->WriteModel<CurrencyModel>();
}

// A negative slot means that none is empty. A missing controller or map counts as not full, so the
// button stays bright while the scene is still being set up.
bool MenuView::IsBoardFull() {
    const TrainingController* board = Singleton<TrainingController>::instance();
    return board && board->map() && board->GetEmptySlot() < 0;
}

void MenuView::ShowBoardFull(bool full) {
    // Runs before the early return so that the word goes as soon as a slot is free, even if the
    // tint needs no change. Calling it each frame is cheap, since it returns at once when the word
    // is hidden.
    if (!full) HideBoardFullWord();
    // The caller asks every frame; comparing with the last state limits the walk over the button's
    // graphics to the frames where the board fills or frees.
    if (full == boardFullShown_) return;
    boardFullShown_ = full;
    engine::Button* button = btnCreateFood.Get();
    if (!button) return;
    // Every drawing of the button (its face, icon and caption) darkens alike; its state tints stay the
    // button's own, so a press still shows.
    const engine::Color tint = full ? Palette::kButtonDimmed : engine::Color::White();
    // White is written back when space returns, not a remembered colour. A graphic under this
    // button that needs a colour of its own would lose it after the first change.
    for (engine::Graphic* graphic : button->gameObject().GetComponentsInChildren<engine::Graphic>())
        graphic->SetColor(tint);
}

// Answers a tap that found no space: the button shakes and the word pops up, rises and fades. The
// two parts are independent, so a layout lacking one still shows the other.
void MenuView::PlayBoardFull() {
    if (engine::Button* button = btnCreateFood.Get()) {
        engine::Transform& t = button->transform();
        // A shake still running ends first, on its start, so taps in a row never walk the button away.
        engine::DoKill(t, true);
        engine::DoShakePosition(t, kFullShakeSeconds, engine::Vec3{kFullShakeStrength, 0.f, 0.f}, kFullShakeVibrato,
                                0.f, false, true);
    }
    engine::GameObject* word = goBoardFull.Get();
    if (!word) return;
    // Resets a word that is still on show from an earlier tap. The rise below is relative to the
    // current position, so without the reset quick taps would carry the word higher each time, by
    // up to 36 pixels a tap.
    HideBoardFullWord();
    word->SetActive(true);
    engine::Transform& t = word->transform();
    t.SetLocalScale(engine::Vec3{kBoardFullPopFrom, kBoardFullPopFrom, 1.f});
    // Grows from 0.6 to full size in 0.2 seconds; OutBack overshoots a little before it settles,
    // which gives the pop.
    engine::DoScale(t, engine::Vec3{1.f, 1.f, 1.f}, kBoardFullPopSeconds).SetEase(engine::EaseType::OutBack);
    engine::DoBlendableMoveBy(t, {0.f, kBoardFullRise, 0.f}, kFullWordSeconds);
    auto* group = word->GetComponent<engine::CanvasGroup>();
    // Without a group there is no fade and so no callback to hide the word; it then stays until a
    // slot frees or the next tap restarts it.
    if (!group) return;
    // Needed on every showing: the last fade may have left the alpha at 0, and HideBoardFullWord
    // restores place and size but not alpha.
    group->SetAlpha(1.f);
    engine::Ref<MenuView> self(this);
    // The delay is the word's total time less the fade's 0.4 seconds, so the fade ends together
    // with the rise and the word is hidden at that moment. Keep kFullWordSeconds at 0.4 or more,
    // or the delay turns negative.
    engine::DoFade(
        *group, [group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, 0.f,
        kBoardFullFadeSeconds)
        .SetDelay(kFullWordSeconds - kBoardFullFadeSeconds)
        .OnComplete([self] {
            if (MenuView* view = self.Get()) view->HideBoardFullWord();
        });
}

void MenuView::HideBoardFullWord() {
    engine::GameObject* word = goBoardFull.Get();
    if (!word || !word->ActiveSelf()) return;
    // Back to its place and size for the next tap.
    engine::DoKill(word->transform());
    // The fade belongs to the group and not to the transform, so it has to be stopped separately.
    // Left running, it would dim a word shown again by the next tap and then hide it early.
    if (auto* group = word->GetComponent<engine::CanvasGroup>()) engine::DoKill(*group);
    word->transform().SetLocalScale(engine::Vec3{1.f, 1.f, 1.f});
    // The rise moved the word away from its layout position, so the same constant that Build used
    // puts it back. A change to the word's place belongs in that constant, not in Build alone.
    if (auto* rt = word->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition(kBoardFullOffset);
    word->SetActive(false);
}

// Shows the name of the current pet's form, which the evolution table picks by pet id and HP
// level. If the pet, the table or the matching row is missing, the label keeps its old text.
void MenuView::RefreshPetName(engine::Text& label) {
    const ModelManager* models = Models();
    const ConfigManager* configs = Singleton<ConfigManager>::instance();
    const PetModel* pet = models && models->petListModel ? models->petListModel->CurrentPet() : nullptr;
    if (!pet || !configs || !configs->evolutionConfig) return;
    if (const EvolutionConfig::Stat* form = configs->evolutionConfig->GetStat(pet->PetId(), pet->LvHp()))
        label.SetText(form->name);
}

void MenuView::FadeUI() {
    engine::CanvasGroup* group = cvgUI.Get();
    const ModelManager* models = Models();
    const PetModel* pet = models && models->petListModel ? models->petListModel->CurrentPet() : nullptr;
    if (!group || !pet) return;
    const bool evolving = pet->IsEvolution();
    // Stops a fade in progress so that two tweens do not write the same alpha. The new one starts
    // from the alpha reached so far: a HUD caught at 0.3 goes on from 0.3 without a jump.
    engine::DoKill(*group);
    // A HUD that is fading or faded out is not there for the finger: a tap on an invisible button would
    // open a popup over the show. Taps pass to the board below, as if the HUD were gone, and come back
    // once the HUD is whole again. Only the raycasts are cut, so the buttons keep their look as they fade.
    group->SetBlocksRaycasts(false);
    engine::Ref<engine::CanvasGroup> ref(group);
    // Fades towards 0 when an evolution starts and towards 1 when it ends, as the listener fires
    // on both changes of the flag.
    engine::DoFade(
        *group, [group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, evolving ? 0.f : 1.f,
        kFadeSeconds)
        .OnComplete([ref, evolving] {
            // Raycasts return after a completed fade-in and stay off after a fade-out. The group
            // is held through a Ref and tested, since it may be gone by the time the fade ends.
            if (engine::CanvasGroup* g = ref.Get(); g && !evolving) g->SetBlocksRaycasts(true);
        });
}

// Creates the whole HUD under the canvas and returns its view. Objects named through ZV_FIELD are
// bound to the view's fields at the end, so each such name must occur once under the root.
MenuView* MenuView::Build(engine::Engine& e, engine::GameObject& canvas) {
    engine::GameObject& root = UiBuild::Fill(e, canvas, "MenuView")->gameObject();
    // Sits on the root so that one alpha and one raycast switch cover the whole HUD, stat panels
    // included; FadeUI relies on this.
    auto* group = root.AddComponent<engine::CanvasGroup>();
    UiFields<MenuView> fields;

    // Top bar.
    engine::GameObject& credits = Node(e, root, "foodCredits", kTopLeft, kCreditsOffset, kCreditsSize)->gameObject();
    UiBuild::Image(credits, "Sprites/UI/panel")->SetRaycastTarget(false);
    Icon(e, credits, "imgFoodCredit", "Sprites/UI/foodCredit", kLeft, kCreditIconOffset, kCreditIconSize);
    UiBuild::Label(
        Node(e, credits, ZV_FIELD(fields, txtFoodCreate), kCentre, kCreditTextOffset, kCreditTextSize)->gameObject(),
        "0", kCreditFont);
    engine::Button* buyFood = MakeButton(e, root, ZV_FIELD(fields, btnBuyFood), "Sprites/UI/btnRoundGreen", kTopLeft,
                                         kBuyFoodOffset, kRoundButtonSize);
    UiBuild::Label(UiBuild::Fill(e, buyFood->gameObject(), "txtPlus")->gameObject(), "+", kPlusFont);
    engine::Button* setting = MakeButton(e, root, ZV_FIELD(fields, btnSetting), "Sprites/UI/btnRound", kTopRight,
                                         kSettingOffset, kRoundButtonSize);
    Icon(e, setting->gameObject(), "imgGear", "Sprites/UI/gear", kCentre, {}, kSideIconSize);

    // Stat panels and the pet's name.
    StatPanelView::Build(e, root, StatType::HP, {-kPanelPitch, kPanelRowY});
    StatPanelView::Build(e, root, StatType::Attack, {0.f, kPanelRowY});
    StatPanelView::Build(e, root, StatType::Armor, {kPanelPitch, kPanelRowY});
    // What belongs with the pet stays in the safe area, however tall or wide the screen.
    engine::GameObject& safe = UiBuild::SafeArea(e, root, "petArea")->gameObject();
    engine::GameObject& plate = Node(e, safe, "petNamePlate", kTop, kPetNameOffset, kPetNameSize)->gameObject();
    UiBuild::Image(plate, "Sprites/UI/ribbon")->SetRaycastTarget(false);
    UiBuild::Label(UiBuild::Fill(e, plate, ZV_FIELD(fields, txtPetName))->gameObject(), "", kPetNameFont);

    // Factory and quests.
    engine::Button* upgrade = MakeButton(e, safe, ZV_FIELD(fields, btnUpgrade), "Sprites/UI/btnRound", kTopLeft,
                                         kUpgradeOffset, kSideButtonSize);
    Icon(e, upgrade->gameObject(), "imgFactory", "Sprites/UI/factory", kCentre, {}, kSideIconSize);
    UiBuild::Label(Node(e, upgrade->gameObject(), ZV_FIELD(fields, txtFactoryLevel), kBottom, kFactoryLevelOffset,
                        kFactoryLevelSize)
                       ->gameObject(),
                   "Lv.1", kFactoryLevelFont);
    Badge(e, upgrade->gameObject(), ZV_FIELD(fields, goNotifyUpgrade));
    engine::Button* quest = MakeButton(e, safe, ZV_FIELD(fields, btnQuest), "Sprites/UI/btnRound", kTopRight,
                                       kQuestOffset, kSideButtonSize);
    Icon(e, quest->gameObject(), "imgQuest", "Sprites/UI/quest", kCentre, {}, kSideIconSize);
    Badge(e, quest->gameObject(), ZV_FIELD(fields, goNotifyQuest));

    // Bottom row.
    engine::Button* autoMerge = MakeButton(e, root, ZV_FIELD(fields, btnAutoMerge), "Sprites/UI/btnBlue",
                                           kBottomLeft, kAutoMergeOffset, kAutoMergeSize);
    Icon(e, autoMerge->gameObject(), "imgAutoMerge", "Sprites/Board/merge", kCentre, kAutoMergeIconOffset,
         kAutoMergeIconSize);
    UiBuild::Label(Node(e, autoMerge->gameObject(), ZV_FIELD(fields, txtRemainTime), kBottom, kRemainTimeOffset,
                        kRemainTimeSize)
                       ->gameObject(),
                   "00:00", kRemainTimeFont);
    engine::Button* createFood = MakeButton(e, root, ZV_FIELD(fields, btnCreateFood), "Sprites/UI/btnGreen", kBottom,
                                            kCreateFoodOffset, kCreateFoodSize);
    Icon(e, createFood->gameObject(), "imgFood", "Sprites/UI/foodCredit", kLeft, kCreateIconOffset, kCreateIconSize);
    UiBuild::Label(
        Node(e, createFood->gameObject(), "txtCaption", kCentre, kCreateTextOffset, kCreateTextSize)->gameObject(),
        "Buy food", kCreateFoodFont);
    engine::Button* battle = MakeButton(e, root, ZV_FIELD(fields, btnBattle), "Sprites/UI/btnRed", kBottomRight,
                                        kBattleOffset, kBattleSize);
    Icon(e, battle->gameObject(), "imgMap", "Sprites/UI/map", kCentre, kBattleIconOffset, kBattleIconSize);
    // The food button has a "txtCaption" child too. Repeating the name is fine because neither is
    // a view field; a name passed through ZV_FIELD and used twice would leave its field empty.
    UiBuild::Label(
        Node(e, battle->gameObject(), "txtCaption", kBottom, kBattleTextOffset, kBattleTextSize)->gameObject(),
        "Battle", kBattleFont);

    // The full board's word, above the food button; it never takes a tap.
    engine::GameObject& word =
        Node(e, root, ZV_FIELD(fields, goBoardFull), kBottom, kBoardFullOffset, kBoardFullSize)->gameObject();
    word.AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);
    UiBuild::Image(word, "Sprites/UI/textGlow", Palette::kFloatingTextGlow.WithAlpha(kBoardFullGlowAlpha))
        ->SetRaycastTarget(false);
    UiBuild::Label(Node(e, word, "txtBoardFull", kCentre, kBoardFullTextOffset, kBoardFullTextSize)->gameObject(),
                   kBoardFullText, kBoardFullFont);
    UiBuild::Label(
        Node(e, word, "txtBoardFullHint", kCentre, kBoardFullHintOffset, kBoardFullHintSize)->gameObject(),
        kBoardFullHint, kBoardFullHintFont);
    // Hidden until a tap finds the board full. The binding below still finds it, as the search by
    // name includes inactive objects.
    word.SetActive(false);

    auto* view = root.AddComponent<MenuView>();
    // Has to follow the AddComponent above, since it writes into the view's fields, and comes
    // after the last ZV_FIELD call, because it binds just the names collected so far.
    fields.Fill(*view);
    // The group is on the view's own object, which is named after the view.
    view->cvgUI = engine::Ref<engine::CanvasGroup>(group);
    return view;
}

}  // namespace Zorvale
