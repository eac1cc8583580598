// One `--bot` run of the program: counts the log's errors from before the game starts, lets the bot play
// for its minutes of game time, writes bot.jsonl in the save folder and gives the exit code (0 when the
// time was played without an error line, 1 otherwise).
#pragma once

#include <memory>
#include <ostream>

#include "app/Options.h"

namespace engine {
class ScriptHost;
}

namespace zorvaleapp {

class BotErrorCount;

class BotSession {
public:
    BotSession();
    ~BotSession();
    BotSession(const BotSession&) = delete;
    BotSession& operator=(const BotSession&) = delete;

    int Run(engine::ScriptHost& host, const Options& options, const std::string& saveDir, std::ostream& out);

private:
    std::shared_ptr<BotErrorCount> errors_;
};

}  // namespace zorvaleapp
