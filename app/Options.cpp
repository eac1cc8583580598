// Command-line parsing; every mistake gets a message that says what was wrong.
#include "app/Options.h"

#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>

namespace zorvaleapp {

// Turns the argument list into an Options value or one message naming the mistake, and supplies
// the help text and the fallback cache folder. ParseOptions walks the arguments once from left to
// right, checking each value as it is read, and checks which options may go together only after
// the walk. Nothing is kept between calls, and parsing starts no work: --help and --version merely
// set flags for the caller. AppHost calls DefaultCacheDir when the parsed options name no cache
// folder.
const char* UsageText() {
    return "Usage: zorvale [options]\n"
           "  (no options)       open the game window and play\n"
           "  --headless         run without a window: with --script, run the script; alone, a self-check\n"
           "                     that plays 2 s of the game and prints the save file, scene and frames\n"
           "  --render           draw offscreen while headless, so scripts can take screenshots\n"
           "  --script FILE      run an automation script (wait, tap, drag, clock, shot, ...); points are\n"
           "                     x,y in the 720 x 1280 safe area from its bottom-left corner, y upwards, at\n"
           "                     every --size (a taller or wider screen's margins lie outside that box)\n"
           "  --size WxH         the window's size in pixels, or the offscreen target's with --render (a\n"
           "                     plain headless run lays the screen out for that shape); the screen is the\n"
           "                     safe area made taller (up to 9:21) or wider (up to 3:4) to fill it\n"
           "  --shots DIR        write the script's shots with relative paths under DIR\n"
           "                     (default: the shots folder inside the save folder); with --bot and\n"
           "                     --render, a picture of every game minute goes there\n"
           "  --seed N           seed the random source (a whole number)\n"
           "  --save-dir DIR     keep the save data in DIR instead of the default folder\n"
           "                     ($XDG_DATA_HOME/zorvale, else ~/.local/share/zorvale)\n"
           "  --cache-dir DIR    keep rasterised sprites in DIR/rasters, so later starts need not redraw them\n"
           "                     (default: $XDG_CACHE_HOME/zorvale, else ~/.cache/zorvale)\n"
           "  --ads MODE         what ad requests do: ready, none or fail (default ready)\n"
           "  --bot              headless: a bot plays the game by touch, as fast as it can, and writes a\n"
           "                     progress line per game minute to bot.jsonl in the save folder; exit 0 when its\n"
           "                     time is up, 1 when an error was logged\n"
           "  --minutes N        how many minutes of game time the bot plays (default 60)\n"
           "  --record FILE      write what the player does (with the seed, the clock and the ads mode) as a\n"
           "                     script that replays the session: --headless --script FILE on a copy of\n"
           "                     the save folder as it was at the start\n"
           "  --showcase         developer option: run the engine showcase scene instead of the game\n"
           "  --help             show this text\n"
           "  --version          print the version\n";
}

// Stops at the first mistake, so the result holds either options or an error. A repeated option
// overwrites its earlier value. The arguments must come without the program name, which would be
// rejected as an unknown option.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    Options o;
    // Moves i onto the value it takes, so the loop's own increment continues after it. The next
    // argument is taken whatever it looks like: in "--script --render" the script is named
    // "--render" and render stays false. An empty value is refused because an empty string in
    // Options means the option was not given.
    auto value = [&](size_t& i, const std::string& name, std::string& out) -> bool {
        if (i + 1 >= args.size() || args[i + 1].empty()) return false;
        out = args[++i];
        (void)name;
        return true;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--render") {
            o.render = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--showcase") {
            o.showcase = true;
        } else if (a == "--script") {
            if (!value(i, a, o.script)) return {std::nullopt, "--script needs a file"};
        } else if (a == "--shots") {
            if (!value(i, a, o.shotsDir)) return {std::nullopt, "--shots needs a folder"};
        } else if (a == "--save-dir") {
            if (!value(i, a, o.saveDir)) return {std::nullopt, "--save-dir needs a folder"};
        } else if (a == "--record") {
            if (!value(i, a, o.record)) return {std::nullopt, "--record needs a file"};
        } else if (a == "--cache-dir") {
            if (!value(i, a, o.cacheDir)) return {std::nullopt, "--cache-dir needs a folder"};
        } else if (a == "--ads") {
            std::string mode;
            if (!value(i, a, mode)) return {std::nullopt, "--ads needs ready, none or fail"};
            if (mode != "ready" && mode != "none" && mode != "fail")
                return {std::nullopt, "--ads must be ready, none or fail, not '" + mode + "'"};
            o.ads = mode;
        } else if (a == "--size") {
            std::string v;
            if (!value(i, a, v)) return {std::nullopt, "--size needs WIDTHxHEIGHT in pixels"};
            // Splits at the first x: "720x1280" has it at index 3, giving w = 720 and h = 1280.
            // Without an x, npos must not reach the pointer arithmetic below, hence the ok guard.
            const size_t x = v.find('x');
            int w = 0, h = 0;
            const char* end = v.data() + v.size();
            bool ok = x != std::string::npos;
            if (ok) {
                auto [pw, ew] = std::from_chars(v.data(), v.data() + x, w);
                auto [ph, eh] = std::from_chars(v.data() + x + 1, end, h);
                // from_chars stops quietly at the first character it cannot use, so each side must
                // also be read to its end. "640x480x2" fails because the height stops at the
                // second x, and "x480" fails because the width has no digits.
                ok = ew == std::errc() && pw == v.data() + x && eh == std::errc() && ph == end;
            }
            if (!ok || w < 1 || h < 1 || w > 8192 || h > 8192)
                return {std::nullopt, "--size needs WIDTHxHEIGHT in pixels (1 to 8192 each), not '" + v + "'"};
            o.width = w;
            o.height = h;
        } else if (a == "--bot") {
            o.bot = true;
        } else if (a == "--minutes") {
            std::string n;
            if (!value(i, a, n)) return {std::nullopt, "--minutes needs a number of minutes"};
            double v = 0;
            auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), v);
            // Writing !(v > 0) instead of v <= 0 also turns away "nan", which from_chars accepts
            // as a double; "inf" falls to the upper bound. Fractions such as "1.5" pass.
            if (ec != std::errc() || p != n.data() + n.size() || !(v > 0) || v > 1e6)
                return {std::nullopt, "--minutes needs a positive number of minutes, not '" + n + "'"};
            o.botMinutes = v;
            o.botMinutesGiven = true;
        } else if (a == "--seed") {
            std::string n;
            if (!value(i, a, n)) return {std::nullopt, "--seed needs a whole number"};
            uint64_t v = 0;
            auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), v);
            // As v is unsigned, from_chars takes no minus sign, so "-1" is refused, and a number
            // too large for 64 bits comes back as an error instead of wrapping.
            if (ec != std::errc() || p != n.data() + n.size())
                return {std::nullopt, "--seed needs a whole number, not '" + n + "'"};
            o.seed = v;
            // Tells an explicit --seed 0 from no seed at all; AppHost seeds with 1 in the latter
            // case.
            o.seedGiven = true;
        } else {
            return {std::nullopt, "unknown option '" + a + "'"};
        }
    }
    // These checks wait until the whole line is read, so "--render --headless" is as good as the
    // reverse order.
    if (o.render && !o.headless) return {std::nullopt, "--render is for headless runs (use it with --headless)"};
    if (!o.script.empty() && !o.headless) return {std::nullopt, "--script runs headless (add --headless)"};
    if (!o.shotsDir.empty() && o.script.empty() && !o.bot)
        return {std::nullopt, "--shots is for script and bot runs (use it with --script or --bot)"};
    if (o.bot && !o.headless) return {std::nullopt, "--bot runs headless (add --headless)"};
    if (o.bot && (!o.script.empty() || o.showcase)) return {std::nullopt, "--bot plays the game alone (not with --script or --showcase)"};
    // Needs its own flag because botMinutes already holds 60 by default, so its value cannot show
    // whether --minutes was typed.
    if (o.botMinutesGiven && !o.bot) return {std::nullopt, "--minutes is for the bot (use it with --bot)"};
    // The recording is emptied as it opens; it must not be the script about to be read.
    std::error_code ec;
    // Equal text is caught even when the file does not exist; equivalent catches two spellings of,
    // or links to, one existing file. With ec it returns false instead of throwing when a path is
    // missing, so a recording file yet to be created passes.
    if (!o.record.empty() && !o.script.empty() &&
        (o.record == o.script || std::filesystem::equivalent(o.record, o.script, ec)))
        return {std::nullopt, "--record must not write over the --script file"};
    return {o, ""};
}

std::string DefaultCacheDir() {
    // Relative values of XDG_CACHE_HOME are invalid by the XDG rules and are ignored.
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && xdg[0] == '/') return (std::filesystem::path(xdg) / "zorvale").string();
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return (std::filesystem::path(home) / ".cache/zorvale").string();
    // Reached when HOME is unset or empty. The entry may be missing, and getpwuid's result can be
    // overwritten by a later call, so the folder is copied into a path at once.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] != '\0')
        return (std::filesystem::path(pw->pw_dir) / ".cache/zorvale").string();
    // Callers must test for this before appending a subfolder, or the result would be a path
    // relative to the working directory.
    return "";
}

}  // namespace zorvaleapp
