// Progress lines of a bot session.
#include "app/bot/BotProgress.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace zorvaleapp {

// Turns a tally into a one-line JSON object and appends it to a file held open for the object's
// life. The text is built apart from the file, so it can be had even when opening failed, while
// writing then does nothing.
BotProgress::BotProgress(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}

BotProgress::~BotProgress() {
    if (file_) std::fclose(file_);
}

std::string BotProgress::Line(double minute, const BotTally& t, int errors, bool final) {
    nlohmann::ordered_json j;
    // Keeps two decimals: 12.3456 becomes 1234.56, then 1235, then 12.35.
    j["minute"] = std::round(minute * 100.0) / 100.0;
    j["credits"] = t.credits;
    j["hpLevel"] = t.hpLevel;
    j["attackLevel"] = t.attackLevel;
    j["armorLevel"] = t.armorLevel;
    j["factoryLevel"] = t.factoryLevel;
    j["form"] = t.form;
    j["bought"] = t.bought;
    j["merged"] = t.merged;
    j["fed"] = t.fed;
    j["upgrades"] = t.upgrades;
    j["autoMerges"] = t.autoMerges;
    j["questsClaimed"] = t.questsClaimed;
    j["adsWatched"] = t.adsWatched;
    j["rolls"] = t.rolls;
    j["adRolls"] = t.adRolls;
    j["battles"] = t.battles;
    j["battlesLost"] = t.battlesLost;
    j["battlesWon"] = t.stagesWonCount;
    j["retries"] = t.retries;
    j["nextStages"] = t.nextStages;
    j["stagesWon"] = t.stagesWon.size();
    j["highestStageWon"] = t.highestStageWon;
    j["firstBossStage"] = t.firstBossStage;
    // The tally's -1 is written as null, so a reader cannot take it for a time.
    j["firstBossMinute"] = t.firstBossMinute < 0 ? nlohmann::ordered_json() : nlohmann::ordered_json(t.firstBossMinute);
    j["unknownScreens"] = t.unknownScreens;
    j["errors"] = errors;
    if (final) j["final"] = true;
    return j.dump();
}

void BotProgress::WriteLine(double minute, const BotTally& tally, int errors, bool final) {
    if (!file_) return;
    const std::string line = Line(minute, tally, errors, final);
    std::fputs(line.c_str(), file_);
    std::fputc('\n', file_);
    // Hands each line to the system at once, so lines already written survive a crash.
    std::fflush(file_);
}

}  // namespace zorvaleapp
