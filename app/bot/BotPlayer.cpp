// The bot's decisions, screen by screen. Popups are looked at first (the topmost kind of popup that is
// shown decides), then the battle HUD, then the training screen; anything else is an unknown screen that
// the bot leaves by a close button or a tap on an empty spot.
#include "app/bot/BotPlayer.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace zorvaleapp {
namespace {

constexpr double kLook = 0.25;             // seconds between two looks when there is nothing to do
constexpr double kAdPatience = 20.0;       // an ad still counting after this long is cancelled
constexpr double kAdRetryAfter = 60.0;     // an ad of one kind is asked for at most this often
constexpr double kAutoMergeEvery = 300.0;  // the automatic merge runs five minutes
constexpr double kMapSettle = 1.2;         // the map brings the current stage to the middle first
constexpr double kMapPatience = 6.0;
constexpr double kTrainingAtMost = 240.0;  // then the bot goes to fight whatever is left on the board
constexpr double kUnknownPatience = 2.0;   // an unknown screen this long is acted on
constexpr double kStuckPatience = 20.0;    // a known popup without a pressable button this long is left
constexpr int kStopRollingAt = 9;          // a power this high is kept
constexpr int kSafePower = 6;              // at or below this no die can overshoot 12
constexpr int kActionsPerPopup = 8;        // taps in one popup before the bot closes it
// Far from every button: the bottom edge of the screen, between the big buttons.
constexpr engine::Vec2 kSafeSpot{360.f, 12.f};

const char* const kPopupOrder[] = {"PopupAds",       "PopupChoosePet", "Chest",        "PopupWin",   "PopupLose",
                                   "PopupBuyFood",   "PopupAutoMerge", "PopupFactory", "PopupQuest", "PopupMap",
                                   "PopupSetting"};

std::optional<int> Number(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::optional<long long> n = BotEyes::NumberIn(*text);
    if (!n) return std::nullopt;
    return static_cast<int>(*n);
}

}  // namespace

BotPlayer::BotPlayer(engine::ScriptHost& host, std::ostream& out, Settings settings)
    : host_(host),
      hands_(host, out),
      eyes_(host.engine()),
      settings_(settings),
      startFrame_(host.engine().time().frameCount) {}

double BotPlayer::Now() const {
    return static_cast<double>(host_.engine().time().frameCount - startFrame_) * engine::ScriptRunner::kFrameStep;
}

double BotPlayer::Minutes() const { return Now() / 60.0; }

void BotPlayer::Run(const std::function<void(double, const BotTally&, bool)>& onMinute) {
    double nextMinute = 1.0;
    while (Minutes() < settings_.minutes) {
        Step();
        while (Minutes() >= nextMinute && nextMinute <= settings_.minutes) {
            if (onMinute) onMinute(nextMinute, tally_, false);
            nextMinute += 1.0;
        }
    }
    if (onMinute) onMinute(Minutes(), tally_, true);
}

// ---- hands

void BotPlayer::Wait(double seconds) { hands_.Wait(std::max(seconds, static_cast<double>(engine::ScriptRunner::kFrameStep))); }

void BotPlayer::Tap(engine::Vec2 point, double settle) {
    hands_.Tap(point);
    Wait(settle);
}

void BotPlayer::Drag(engine::Vec2 from, engine::Vec2 to, double settle) {
    hands_.Drag(from, to, 0.3);
    Wait(settle);
}

bool BotPlayer::TapIfPressable(std::string_view root, std::string_view button, double settle) {
    std::optional<engine::Vec2> p = eyes_.PressableBelow(root, button);
    if (!p) return false;
    Tap(*p, settle);
    return true;
}

bool BotPlayer::MayAskAd(const std::string& kind) const {
    if (!settings_.adsOffered) return false;
    auto it = lastAdAsk_.find(kind);
    return it == lastAdAsk_.end() || Now() - it->second >= kAdRetryAfter;
}

void BotPlayer::AskedAd(const std::string& kind) { lastAdAsk_[kind] = Now(); }

// ---- the look

void BotPlayer::Step() {
    if (OnPopup() || OnBattle() || OnTraining()) {
        unknownSince_ = -1;
        unknownTries_ = 0;
        return;
    }
    OnUnknown();
}

bool BotPlayer::OnPopup() {
    // Full-screen ads and the loading cover go by themselves.
    if (eyes_.AnyShown("AdsInterstitial") || eyes_.AnyShown("PopupLoading")) {
        Wait(kLook);
        return true;
    }
    const char* top = nullptr;
    for (const char* name : kPopupOrder)
        if (eyes_.AnyShown(name)) {
            top = name;
            break;
        }
    if (!top) {
        popup_.clear();
        mapOpenedAt_ = -1;
        return false;
    }
    if (popup_ != top) {
        popup_ = top;
        popupSince_ = Now();
        popupActions_ = 0;
        popupIdleSince_ = -1;
    }
    const std::string_view name(top);
    bool acted = false;
    if (name == "PopupAds") acted = HandleAds();
    else if (name == "PopupChoosePet") acted = HandleChoosePet();
    else if (name == "Chest") acted = HandleChest();
    else if (name == "PopupWin") acted = HandleWin();
    else if (name == "PopupLose") acted = HandleLose();
    else if (name == "PopupBuyFood") acted = HandleBuyFood();
    else if (name == "PopupAutoMerge") acted = HandleAutoMerge();
    else if (name == "PopupFactory") acted = HandleFactory();
    else if (name == "PopupQuest") acted = HandleQuest();
    else if (name == "PopupMap") acted = HandleMap();
    else acted = TapIfPressable(top, "btnClose");  // settings: nothing to change
    if (acted) {
        ++popupActions_;
        popupIdleSince_ = -1;
        return true;
    }
    // Opening or closing: nothing takes a press yet. A popup that stays like that is left by force.
    if (popupIdleSince_ < 0) popupIdleSince_ = Now();
    if (Now() - popupIdleSince_ > kStuckPatience) {
        engine::Log::Info(std::string("bot: ") + top + " shows nothing to press; leaving it");
        popupIdleSince_ = -1;
        ++tally_.unknownScreens;
        if (!TapIfPressable(top, "btnClose") && !TapIfPressable(top, "btnHome")) Tap(kSafeSpot);
        return true;
    }
    Wait(kLook);
    return true;
}

void BotPlayer::EndBattle(bool won) {
    if (!inBattle_) return;
    inBattle_ = false;
    if (!won) {
        ++tally_.battlesLost;
        ++lossesInARow_;
        return;
    }
    lossesInARow_ = 0;
    ++tally_.stagesWonCount;
    if (battleStage_ > 0) {
        tally_.stagesWon.insert(battleStage_);
        tally_.highestStageWon = std::max(tally_.highestStageWon, battleStage_);
    }
    if (battleBoss_ && tally_.firstBossMinute < 0) {
        tally_.firstBossMinute = std::round(Minutes() * 100.0) / 100.0;
        tally_.firstBossStage = battleStage_;
    }
}

bool BotPlayer::HandleAds() {
    if (!adOpen_) {
        adOpen_ = true;
        adOpenedAt_ = Now();
    }
    if (TapIfPressable("PopupAds", "btnClose")) {
        ++tally_.adsWatched;
        adOpen_ = false;
        return true;
    }
    if (Now() - adOpenedAt_ > kAdPatience && TapIfPressable("PopupAds", "btnCancel")) {
        engine::Log::Info("bot: the ad did not end; cancelled it");
        adOpen_ = false;
        return true;
    }
    Wait(kLook);
    return true;  // a counting ad is a known wait
}

bool BotPlayer::HandleChoosePet() {
    if (TapIfPressable("PopupChoosePet", "btnConfirm", 1.0)) return true;
    std::vector<std::pair<std::string, engine::Vec2>> cards = eyes_.Prefixed("card@");
    if (cards.empty()) return false;
    const auto& card = cards[settings_.seed % cards.size()];
    Tap(card.second, 0.4);
    return true;
}

bool BotPlayer::HandleChest() {
    EndBattle(true);
    return TapIfPressable("Chest", "btnConfirm", 0.6);
}

bool BotPlayer::HandleWin() {
    EndBattle(true);
    if (MayAskAd("double") && eyes_.PressableBelow("PopupWin", "btnClaimX2")) {
        AskedAd("double");
        return TapIfPressable("PopupWin", "btnClaimX2", 0.5);
    }
    if (TapIfPressable("PopupWin", "btnClaim", 0.5)) return true;
    // Claimed: a pet that won without a retry since it left home fights on once; otherwise, or then, it goes
    // home to spend what the stages paid.
    if (winsSinceHome_ < 1 && !retriedThisTrip_ && eyes_.PressableBelow("PopupWin", "btnNextStage")) {
        ++winsSinceHome_;
        ++tally_.nextStages;
        phase_ = Phase::Battle;
        return TapIfPressable("PopupWin", "btnNextStage", 0.5);
    }
    if (TapIfPressable("PopupWin", "btnHome", 0.5)) {
        winsSinceHome_ = 0;
        retriedThisTrip_ = false;
        phase_ = Phase::Training;
        trainingSince_ = Now();
        return true;
    }
    return false;
}

bool BotPlayer::HandleLose() {
    EndBattle(false);
    // One more throw of the dice first; after a second loss the pet trains before it fights again.
    if (lossesInARow_ < 2 && TapIfPressable("PopupLose", "btnRetry", 0.5)) {
        ++tally_.retries;
        retriedThisTrip_ = true;
        phase_ = Phase::Battle;
        return true;
    }
    if (TapIfPressable("PopupLose", "btnClose", 0.5)) {
        winsSinceHome_ = 0;
        retriedThisTrip_ = false;
        phase_ = Phase::Training;
        trainingSince_ = Now();
        lossesInARow_ = std::min(lossesInARow_, 1);
        return true;
    }
    return false;
}

bool BotPlayer::HandleMap() {
    if (mapOpenedAt_ < 0) mapOpenedAt_ = Now();
    if (Now() - mapOpenedAt_ < kMapSettle) return false;
    // The stage to play: the first neither won nor locked; with every shown stage won, the last won.
    int focus = -1, lastDone = -1;
    for (const auto& [stage, point] : eyes_.Numbered("stage@")) {
        const std::string node = "stage@" + std::to_string(stage);
        const bool locked = eyes_.ShownBelow(node, "goLock");
        const bool done = eyes_.ShownBelow(node, "goDone");
        if (done) lastDone = std::max(lastDone, stage);
        else if (!locked && (focus < 0 || stage < focus)) focus = stage;
    }
    if (focus < 0) focus = lastDone;
    if (focus >= 0 && Now() - mapOpenedAt_ < kMapPatience) {
        std::optional<engine::Vec2> p = eyes_.Pressable("stage@" + std::to_string(focus));
        if (p && p->x > 40.f && p->x < 680.f) {
            Tap(*p, 0.5);
            mapOpenedAt_ = -1;
            return true;
        }
        return false;
    }
    engine::Log::Info("bot: no stage to play on the map; closing it");
    phase_ = Phase::Training;
    trainingSince_ = Now();
    mapOpenedAt_ = -1;
    return TapIfPressable("PopupMap", "btnClose");
}

bool BotPlayer::HandleQuest() {
    if (popupActions_ < kActionsPerPopup) {
        std::optional<int> before = Number(eyes_.Label("PopupQuest", "txtGold"));
        if (TapIfPressable("PopupQuest", "btnClaim", 1.2)) {
            std::optional<int> after = Number(eyes_.Label("PopupQuest", "txtGold"));
            if (before && after && *after > *before) ++tally_.questsClaimed;
            return true;
        }
    }
    return TapIfPressable("PopupQuest", "btnClose");
}

bool BotPlayer::HandleFactory() {
    if (popupActions_ < kActionsPerPopup) {
        std::optional<int> before = Number(eyes_.Label("PopupFactory", "txtLv"));
        if (TapIfPressable("PopupFactory", "btnUpgrade", 0.8)) {
            std::optional<int> after = Number(eyes_.Label("PopupFactory", "txtLv"));
            if (before && after && *after > *before) ++tally_.upgrades;
            return true;
        }
    }
    return TapIfPressable("PopupFactory", "btnClose");
}

bool BotPlayer::HandleBuyFood() {
    if (popupActions_ == 0 && MayAskAd("food") && eyes_.PressableBelow("PopupBuyFood", "btnWatchAds")) {
        AskedAd("food");
        return TapIfPressable("PopupBuyFood", "btnWatchAds", 0.5);
    }
    // Once an ad was asked for, the popup waits for its answer and counts the credits up.
    if (popupActions_ > 0 && Now() - popupSince_ < 6.0) return false;
    return TapIfPressable("PopupBuyFood", "btnClose");
}

bool BotPlayer::HandleAutoMerge() {
    if (popupActions_ == 0) {
        if (TapIfPressable("PopupAutoMerge", "btnWatchFree", 0.5)) {
            ++tally_.autoMerges;
            return true;
        }
        if (MayAskAd("merge") && eyes_.PressableBelow("PopupAutoMerge", "btnWatchAds")) {
            AskedAd("merge");
            ++tally_.autoMerges;
            return TapIfPressable("PopupAutoMerge", "btnWatchAds", 0.5);
        }
    }
    if (popupActions_ > 0 && Now() - popupSince_ < 2.0) return false;
    return TapIfPressable("PopupAutoMerge", "btnClose");
}

// ---- battle

bool BotPlayer::OnBattle() {
    const bool hud = eyes_.Shown("btnRollDice") || eyes_.Shown("btnReady") || eyes_.Shown("btnRollDiceAds");
    if (!hud) return false;
    if (!inBattle_) {
        inBattle_ = true;
        ++tally_.battles;
        battleStage_ = Number(eyes_.Label("BattleView", "txtStage")).value_or(0);
        battleBoss_ = eyes_.ShownBelow("BattleView", "imgBoss");
    }
    if (eyes_.ShownBelow("BattleStatUser", "goReady")) {
        Wait(kLook);
        return true;
    }
    const int power = Number(eyes_.Label("BattleStatUser", "txtPower")).value_or(0);
    const bool enemyReady = eyes_.ShownBelow("BattleStatEnemy", "goReady");
    const int enemyPower = Number(eyes_.Label("BattleStatEnemy", "txtPower")).value_or(0);
    // Roll while the power is low; past the safe mark only when the enemy already holds more.
    const bool wantRoll = power <= kSafePower || (power < kStopRollingAt) || (enemyReady && enemyPower >= power && power < 11);
    if (wantRoll) {
        if (std::optional<engine::Vec2> p = eyes_.Pressable("btnRollDice")) {
            ++tally_.rolls;
            Tap(*p, 0.9);
            return true;
        }
        if (power <= kSafePower && MayAskAd("roll")) {
            if (std::optional<engine::Vec2> p = eyes_.Pressable("btnRollDiceAds")) {
                AskedAd("roll");
                lastAdAsk_["roll"] = Now() - kAdRetryAfter + 5.0;  // one ad roll per round at most
                ++tally_.adRolls;
                Tap(*p, 0.9);
                return true;
            }
        }
    }
    if (std::optional<engine::Vec2> p = eyes_.Pressable("btnReady")) {
        Tap(*p, 0.5);
        return true;
    }
    Wait(kLook);
    return true;
}

// ---- training

void BotPlayer::ReadHud() {
    if (std::optional<std::string> t = eyes_.Label("MenuView", "txtFoodCreate"))
        if (std::optional<long long> n = BotEyes::NumberIn(*t)) tally_.credits = *n;
    tally_.hpLevel = Number(eyes_.Label("HpStatView", "txtLv")).value_or(tally_.hpLevel);
    tally_.attackLevel = Number(eyes_.Label("AttackStatView", "txtLv")).value_or(tally_.attackLevel);
    tally_.armorLevel = Number(eyes_.Label("ArmorStatView", "txtLv")).value_or(tally_.armorLevel);
    tally_.factoryLevel = Number(eyes_.Label("MenuView", "txtFactoryLevel")).value_or(tally_.factoryLevel);
    if (std::optional<std::string> name = eyes_.Label("MenuView", "txtPetName"); name && !name->empty())
        tally_.form = *name;
}

std::string BotPlayer::LaggingStat() const {
    // HP leads the evolution, so it goes first among equals; armor only catches up.
    std::string stat = "hpSlot";
    int level = tally_.hpLevel;
    if (tally_.attackLevel < level) {
        stat = "attackSlot";
        level = tally_.attackLevel;
    }
    if (tally_.armorLevel < level) stat = "armorSlot";
    return stat;
}

bool BotPlayer::TryMerge(const std::vector<BotEyes::Item>& board) {
    // The lowest pair first: high items are worth keeping for a bigger merge.
    const BotEyes::Item* a = nullptr;
    const BotEyes::Item* b = nullptr;
    for (size_t i = 0; i < board.size(); ++i) {
        if (board[i].level <= 0) continue;
        for (size_t j = i + 1; j < board.size(); ++j) {
            if (board[j].level != board[i].level) continue;
            if (!a || board[i].level < a->level) {
                a = &board[i];
                b = &board[j];
            }
            break;
        }
    }
    if (!a) return false;
    const size_t before = board.size();
    Drag(a->point, b->point, 0.4);
    if (eyes_.Board().size() < before) ++tally_.merged;
    return true;
}

bool BotPlayer::TryFeed(const std::vector<BotEyes::Item>& board, bool freeOneSlot) {
    const BotEyes::Item* pick = nullptr;
    for (const BotEyes::Item& item : board) {
        if (item.level <= 0) continue;
        if (!pick || (freeOneSlot ? item.level < pick->level : item.level > pick->level)) pick = &item;
    }
    if (!pick) return false;
    std::optional<engine::Vec2> spot = eyes_.Shown(LaggingStat());
    if (!spot) return false;
    const int slot = pick->slot;
    Drag(pick->point, *spot, 0.3);
    bool gone = true;
    for (const BotEyes::Item& item : eyes_.Board())
        if (item.slot == slot) gone = false;
    if (gone) {
        ++tally_.fed;
        Wait(1.6);  // the pet eats; its levels show afterwards
    }
    return true;
}

bool BotPlayer::OnTraining() {
    std::optional<engine::Vec2> buy = eyes_.Shown("btnCreateFood");
    if (!buy) return false;
    if (inBattle_) inBattle_ = false;  // the battle was left without its end (a restart)
    ReadHud();
    if (phase_ == Phase::Battle && TapIfPressable("MenuView", "btnBattle", 0.3)) {
        trainingSince_ = Now();
        return true;
    }
    if (eyes_.AnyShown("goNotifyQuest") && TapIfPressable("MenuView", "btnQuest")) return true;
    if (eyes_.AnyShown("goNotifyUpgrade") && TapIfPressable("MenuView", "btnUpgrade")) return true;

    const std::vector<BotEyes::Item> board = eyes_.Board();
    const int slots = eyes_.BoardSlots();
    const bool full = static_cast<int>(board.size()) >= slots;
    // Ads keep paying credits: after a while on the board the bot stops asking for them, and when even
    // the credits it has take too long it feeds what stands there and goes to fight.
    const bool longOnBoard = Now() - trainingSince_ > kTrainingAtMost / 2;
    if (Now() - trainingSince_ > kTrainingAtMost) {
        if (TryFeed(board, false)) return true;
        phase_ = Phase::Battle;
        Wait(kLook);
        return true;
    }
    if (TryMerge(board)) return true;
    if (tally_.credits > 0 && !full) {
        const long long before = tally_.credits;
        Tap(*buy, 0.3);
        ReadHud();
        if (tally_.credits < before) ++tally_.bought;
        return true;
    }
    if (tally_.credits > 0 && full && TryFeed(board, true)) return true;

    // Out of credits: the free or paid automatic merge, an ad for credits, then feed what is left.
    const std::optional<std::string> remain = eyes_.Label("MenuView", "txtRemainTime");
    const bool merging = remain && *remain != "00:00";
    if (!merging && Now() - lastAutoMerge_ > kAutoMergeEvery && board.size() >= 2) {
        lastAutoMerge_ = Now();
        if (TapIfPressable("MenuView", "btnAutoMerge")) return true;
    }
    if (!full && !longOnBoard && MayAskAd("food") && TapIfPressable("MenuView", "btnBuyFood")) return true;
    if (TryFeed(board, false)) return true;
    // Nothing left to train with: fight.
    phase_ = Phase::Battle;
    if (TapIfPressable("MenuView", "btnBattle", 0.3)) {
        trainingSince_ = Now();
        return true;
    }
    Wait(kLook);
    return true;
}

// ---- anything else

void BotPlayer::OnUnknown() {
    if (unknownSince_ < 0) unknownSince_ = Now();
    if (Now() - unknownSince_ < kUnknownPatience) {
        Wait(kLook);  // scenes load, popups open
        return;
    }
    if (unknownTries_ == 0) ++tally_.unknownScreens;
    ++unknownTries_;
    std::ostringstream seen;
    for (const std::string& name : eyes_.PressableButtons()) seen << ' ' << name;
    for (const char* name : {"btnClose", "btnHome", "btnConfirm"}) {
        if (std::optional<engine::Vec2> p = eyes_.Pressable(name)) {
            engine::Log::Info("bot: unknown screen (buttons:" + seen.str() + "); tapped " + name);
            Tap(*p, 0.5);
            unknownSince_ = Now();
            return;
        }
    }
    engine::Log::Info("bot: unknown screen (buttons:" + seen.str() + "); tapped an empty spot");
    Tap(kSafeSpot, 1.0);
    unknownSince_ = Now();
}

}  // namespace zorvaleapp
