// The first fight's tips: the advice, the rules in the order a round meets them, and how long each stays.
#include "game/progression/FightLesson.h"

#include <algorithm>

#include "game/data/ZVConfig.h"

namespace Zorvale {

namespace {

constexpr int kMaxPower = ZVConfig::CONST::MAX_POWER;

// A rule about a moment (a die over 12, the count-down, the strikes) outlasts it; the hand's tips and the
// wait for the enemy are about a state, and go with it.
bool IsMoment(FightTip tip) {
    return tip != FightTip::None && tip != FightTip::EnemyRolling && !FightLesson::IsHandTip(tip);
}

}  // namespace

bool FightLesson::IsHandTip(FightTip tip) {
    switch (tip) {
        case FightTip::FirstRoll:
        case FightTip::RollOn:
        case FightTip::RollOnRisky: return true;
        default: return IsReadyTip(tip);
    }
}

bool FightLesson::IsReadyTip(FightTip tip) {
    return tip == FightTip::ReadyLikelyOver || tip == FightTip::ReadyAhead || tip == FightTip::ReadyNoFreeRoll;
}

FightTip FightLesson::Advise(const FightSnapshot& now) {
    if (!now.canRoll) return FightTip::None;
    if (now.power == 0) return now.freeRoll ? FightTip::FirstRoll : FightTip::ReadyNoFreeRoll;
    if (now.power >= kLikelyOverFrom) return FightTip::ReadyLikelyOver;
    // Once the enemy has stopped, its power is known: more than it wins the round. A tie only cancels,
    // and below kLikelyOverFrom another die more often helps than goes over, so a tie is rolled on.
    if (now.enemyReady && now.power > now.enemyPower) return FightTip::ReadyAhead;
    // The rolls after the free ones cost an ad; a first fight never asks for one.
    if (!now.freeRoll) return FightTip::ReadyNoFreeRoll;
    return now.power < kSafeBelow ? FightTip::RollOn : FightTip::RollOnRisky;
}

FightTip FightLesson::Wanted(const FightSnapshot& now) const {
    if (now.inCombat) {
        if (startPower_ == startEnemyPower_) return FightTip::Tie;
        if (now.power > 0 && now.enemyPower > 0) return FightTip::CountDown;
        return std::max(startPower_, startEnemyPower_) == kMaxPower ? FightTip::Critical : FightTip::Strikes;
    }
    // Above 12 only until the power falls back, half a second later.
    if (now.power > kMaxPower) return FightTip::OverUser;
    if (now.enemyPower > kMaxPower) return FightTip::OverEnemy;
    if (now.ready && !now.enemyReady) return FightTip::EnemyRolling;
    return Advise(now);
}

FightTip FightLesson::Update(const FightSnapshot& now, float dt) {
    // A combat starts from both powers as they stood when the second pet got ready.
    if (now.inCombat && !inCombat_) {
        startPower_ = now.power;
        startEnemyPower_ = now.enemyPower;
    }
    inCombat_ = now.inCombat;
    shownFor_ += dt;
    const FightTip wanted = Wanted(now);
    if (wanted == current_) return current_;
    if (IsMoment(current_) && shownFor_ < kRuleSeconds) return current_;
    current_ = wanted;
    shownFor_ = 0.f;
    return current_;
}

FightSide FightLesson::Side() const {
    switch (current_) {
        case FightTip::OverEnemy:
        case FightTip::EnemyRolling: return FightSide::Enemy;
        case FightTip::CountDown:
        case FightTip::Tie: return FightSide::Both;
        case FightTip::Strikes:
        case FightTip::Critical: return startEnemyPower_ > startPower_ ? FightSide::Enemy : FightSide::User;
        default: return FightSide::User;
    }
}

const char* FightLesson::TextOf(FightTip tip) {
    switch (tip) {
        case FightTip::None: return "";
        case FightTip::FirstRoll: return "Roll the dice: get close to 12";
        case FightTip::RollOn: return "Roll again: get close to 12";
        case FightTip::RollOnRisky: return "Roll again? Over 12 drops you to 6";
        case FightTip::ReadyLikelyOver: return "Tap Ready: one more roll would likely go over 12";
        case FightTip::ReadyAhead: return "Tap Ready: your power beats the enemy's";
        case FightTip::ReadyNoFreeRoll: return "No free rolls left: tap Ready";
        case FightTip::EnemyRolling: return "Your power is set. The higher power will strike";
        case FightTip::OverUser: return "Over 12! Your power drops to 6";
        case FightTip::OverEnemy: return "The enemy went over 12: it drops to 6";
        case FightTip::CountDown: return "Equal power cancels out...";
        case FightTip::Strikes: return "...and each point left over is one hit";
        case FightTip::Critical: return "Exactly 12: the last hit is critical, 4 times the damage!";
        case FightTip::Tie: return "Equal power cancels out: nobody hits this round";
    }
    return "";
}

}  // namespace Zorvale
