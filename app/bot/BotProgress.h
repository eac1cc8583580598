// The bot's tally of one session: what it did and what it last saw on screen, written as one JSON line
// per minute of game time to bot.jsonl in the save folder.
#pragma once

#include <cstdio>
#include <set>
#include <string>

namespace zorvaleapp {

struct BotTally {
    // Last seen on the training screen (-1: not seen yet).
    long long credits = -1;
    int hpLevel = -1;
    int attackLevel = -1;
    int armorLevel = -1;
    int factoryLevel = -1;
    std::string form;  // the name on the pet's plate, which follows its evolution
    // Done by the bot.
    int bought = 0;
    int merged = 0;
    int fed = 0;
    int upgrades = 0;
    int autoMerges = 0;
    int questsClaimed = 0;
    int adsWatched = 0;
    int rolls = 0;
    int adRolls = 0;
    int battles = 0;
    int battlesLost = 0;
    int retries = 0;     // a lost stage played again from its popup
    int nextStages = 0;  // a won stage followed at once by the next
    int stagesWonCount = 0;  // won battles, replays included
    std::set<int> stagesWon;  // distinct stages
    int highestStageWon = 0;
    int unknownScreens = 0;
    double firstBossMinute = -1;  // when the first boss stage was won
    int firstBossStage = 0;
};

class BotProgress {
public:
    // Appends to path; IsOpen() is false (and the caller logs why) when it cannot be written.
    explicit BotProgress(const std::string& path);
    ~BotProgress();
    BotProgress(const BotProgress&) = delete;
    BotProgress& operator=(const BotProgress&) = delete;
    bool IsOpen() const { return file_ != nullptr; }

    // One line for this moment; errors is the session's count of logged errors so far.
    void WriteLine(double minute, const BotTally& tally, int errors, bool final);
    // The same line as text, without writing it.
    static std::string Line(double minute, const BotTally& tally, int errors, bool final);

private:
    std::FILE* file_ = nullptr;
};

}  // namespace zorvaleapp
