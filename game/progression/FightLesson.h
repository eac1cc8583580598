// What the guide says during the first fight, decided from what the battle shows each frame: which
// button the hand suggests (Ready only when it is a good move), and the rules at the moment they apply
// (over 12 drops to 6, equal power cancels, the rest strikes, the critical last hit). A value type with
// no scene behind it, so the whole lesson can be stepped and tested on its own.
#pragma once

namespace Zorvale {

// One frame of the battle as the player sees it.
struct FightSnapshot {
    int power = 0;  // the player's pet
    int enemyPower = 0;
    bool canRoll = false;  // the player's roll and ready buttons take a press
    bool ready = false;
    bool enemyReady = false;
    bool freeRoll = true;  // the next roll is free (no ad)
    bool inCombat = false;  // the powers count down or strike
};

enum class FightTip {
    None,
    // The hand on the roll button.
    FirstRoll,
    RollOn,
    RollOnRisky,
    // The hand on the ready button, with the reason it is a good move.
    ReadyLikelyOver,
    ReadyAhead,
    ReadyNoFreeRoll,
    // Rules, a bubble without the hand.
    EnemyRolling,
    OverUser,
    OverEnemy,
    CountDown,
    Strikes,
    Critical,
    Tie,
};

// Whose side of the arena a tip is about, so the bubble can sit near it without covering it.
enum class FightSide { User, Enemy, Both };

class FightLesson {
public:
    // A moment's rule stays up at least this long, so a count-down of half a second can still be read.
    static constexpr float kRuleSeconds = 2.2f;
    // From this power another die is more likely to go over 12 (power 10: four faces of six) than not.
    static constexpr int kLikelyOverFrom = 10;
    // Below this power no die can go over 12.
    static constexpr int kSafeBelow = 7;

    // The tip to show this frame; `dt` is the frame's step. A rule about a moment stays for kRuleSeconds
    // even when the moment has passed (the next tip waits); a hand tip goes as soon as its button does,
    // and the wait for the enemy as soon as the enemy is ready.
    FightTip Update(const FightSnapshot& now, float dt);
    FightTip Current() const { return current_; }
    // Who the current tip is about.
    FightSide Side() const;

    // The button the hand suggests when the player may act: Roll, or Ready when it is a good move.
    static FightTip Advise(const FightSnapshot& now);
    static const char* TextOf(FightTip tip);
    // The hand points at the roll or the ready button.
    static bool IsHandTip(FightTip tip);
    static bool IsReadyTip(FightTip tip);

private:
    FightTip Wanted(const FightSnapshot& now) const;

    FightTip current_ = FightTip::None;
    float shownFor_ = 0.f;
    bool inCombat_ = false;
    // The powers the current combat started with: the strikes' side and a tie are decided by them.
    int startPower_ = 0;
    int startEnemyPower_ = 0;
};

}  // namespace Zorvale
