// A player that plays the whole game by touch: it looks at the screen through BotEyes, decides like a
// patient player would, and acts with the same taps and drags that scripts make, a frame at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "app/bot/BotEyes.h"
#include "app/bot/BotProgress.h"
#include "engine/automation/ScriptRunner.h"

namespace zorvaleapp {

class BotPlayer {
public:
    struct Settings {
        double minutes = 60.0;  // of game time
        uint64_t seed = 1;
        bool adsOffered = true;  // false: the bot never asks for an ad (a player who refuses them)
    };

    BotPlayer(engine::ScriptHost& host, std::ostream& out, Settings settings);

    // Plays until the game time is up. Each minute of game time (and at the end) `onMinute` gets the
    // minute and the tally.
    void Run(const std::function<void(double minute, const BotTally&, bool final)>& onMinute);

    const BotTally& tally() const { return tally_; }
    // Game time played by this bot so far, in minutes.
    double Minutes() const;

private:
    enum class Phase { Training, Battle };

    // One look at the screen and one action (or a short wait); always lets game time pass.
    void Step();
    bool OnPopup();
    bool OnBattle();
    bool OnTraining();
    void OnUnknown();
    // Counts the end of the battle being played (once).
    void EndBattle(bool won);

    bool HandleAds();
    bool HandleChoosePet();
    bool HandleChest();
    bool HandleWin();
    bool HandleLose();
    bool HandleMap();
    bool HandleQuest();
    bool HandleFactory();
    bool HandleBuyFood();
    bool HandleAutoMerge();

    // Training moves.
    void ReadHud();
    bool TryMerge(const std::vector<BotEyes::Item>& board);
    bool TryFeed(const std::vector<BotEyes::Item>& board, bool freeOneSlot);
    std::string LaggingStat() const;

    // Hands: every touch goes through the script runner's pointer path.
    void Tap(engine::Vec2 point, double settle = 0.3);
    void Drag(engine::Vec2 from, engine::Vec2 to, double settle = 0.3);
    void Wait(double seconds);
    bool TapIfPressable(std::string_view root, std::string_view button, double settle = 0.3);

    // Whether an ad may be asked for now of that kind: the mode allows ads and the last ask of the same
    // kind is long enough ago (an ad that did not pay is not begged for again at once).
    bool MayAskAd(const std::string& kind) const;
    void AskedAd(const std::string& kind);
    double Now() const;

    engine::ScriptHost& host_;
    engine::ScriptRunner hands_;
    BotEyes eyes_;
    Settings settings_;
    int64_t startFrame_ = 0;
    BotTally tally_;
    Phase phase_ = Phase::Training;

    // What the bot remembers between looks.
    bool inBattle_ = false;
    bool adOpen_ = false;
    double adOpenedAt_ = 0;
    int battleStage_ = 0;
    bool battleBoss_ = false;
    int lossesInARow_ = 0;
    int winsSinceHome_ = 0;
    bool retriedThisTrip_ = false;  // a lost stage was retried since the pet left home
    double mapOpenedAt_ = -1;
    double lastAutoMerge_ = -1e9;
    double trainingSince_ = 0;
    double unknownSince_ = -1;
    int unknownTries_ = 0;
    std::map<std::string, double> lastAdAsk_;
    // The popup being handled, since when, and how often the bot acted in it.
    std::string popup_;
    double popupSince_ = 0;
    double popupIdleSince_ = -1;
    int popupActions_ = 0;
};

}  // namespace zorvaleapp
