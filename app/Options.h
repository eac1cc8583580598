// The command line of the zorvale program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorvaleapp {

struct Options {
    bool headless = false;
    bool render = false;
    bool help = false;
    bool version = false;
    bool showcase = false;   // developer option: the engine showcase instead of the game
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string saveDir;     // empty: the default save folder
    std::string cacheDir;    // empty: the default cache folder (DefaultCacheDir)
    std::string script;      // empty: no script
    std::string shotsDir;    // where a script's relative shot paths go; empty: <save folder>/shots
    std::string ads = "ready";  // ready | none | fail
    bool bot = false;           // the bot plays (headless) for botMinutes of game time
    double botMinutes = 60.0;
    bool botMinutesGiven = false;
    std::string record;      // empty: the session is not recorded
    // --size W x H: the window's size, or the offscreen target's with --render; the screen follows its
    // shape. 0: the window fits the display, the offscreen target is the safe area's size.
    int width = 0;
    int height = 0;
};

struct ParseResult {
    std::optional<Options> options;
    std::string error;  // set when options is empty
};

ParseResult ParseOptions(const std::vector<std::string>& args);
// $XDG_CACHE_HOME/zorvale when that is an absolute path, else ~/.cache/zorvale.
std::string DefaultCacheDir();
const char* UsageText();

}  // namespace zorvaleapp
