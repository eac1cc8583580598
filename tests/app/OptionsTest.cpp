// The program's command line: accepted forms and the message for each mistake.
#include "app/Options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using zorvaleapp::ParseOptions;

namespace {

// Feeds argument lists to ParseOptions and checks its two-part result: on success the options are
// set and compared field by field, on a mistake they are empty and the error text is searched for
// a fragment. The last test leaves the parser and asks DefaultCacheDir for its folder while
// ScopedEnv swaps the two environment variables it depends on, putting them back after each case.
TEST(Options, NoArgumentsOpenTheWindowWithDefaults) {
    auto r = ParseOptions({});
    ASSERT_TRUE(r.options);
    EXPECT_FALSE(r.options->headless);
    EXPECT_EQ(r.options->ads, "ready");
    EXPECT_FALSE(r.options->seedGiven);
}

TEST(Options, FullScriptedRun) {
    // The flags depend on one another: --render and --script need --headless, --shots needs a
    // script or bot run, and the recording must be a different file from the script.
    auto r = ParseOptions({"--headless", "--render", "--seed", "42", "--save-dir", "/tmp/z", "--script", "s.txt",
                           "--ads", "fail", "--shots", "docs", "--record", "r.script", "--cache-dir", "/tmp/c"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->headless);
    EXPECT_TRUE(r.options->render);
    EXPECT_EQ(r.options->seed, 42u);
    EXPECT_EQ(r.options->saveDir, "/tmp/z");
    EXPECT_EQ(r.options->script, "s.txt");
    EXPECT_EQ(r.options->ads, "fail");
    EXPECT_EQ(r.options->shotsDir, "docs");
    EXPECT_EQ(r.options->record, "r.script");
    EXPECT_EQ(r.options->cacheDir, "/tmp/c");
}

TEST(Options, TheBotPlaysHeadlessForItsMinutes) {
    auto r = ParseOptions({"--headless", "--bot", "--minutes", "2.5", "--shots", "pictures"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->bot);
    EXPECT_DOUBLE_EQ(r.options->botMinutes, 2.5);
    EXPECT_EQ(r.options->shotsDir, "pictures");
    // Without --minutes the bot gets an hour; above, 2.5 shows that fractions are accepted.
    auto byDefault = ParseOptions({"--headless", "--bot"});
    ASSERT_TRUE(byDefault.options) << byDefault.error;
    EXPECT_DOUBLE_EQ(byDefault.options->botMinutes, 60.0);
}

TEST(Options, MistakesAreNamed) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // A row holds the flags needed to reach its own rule, so "--headless --shots out" fails for
    // want of a script or bot and not for a missing folder. The last row spells one file in two
    // ways, so comparing the raw path texts would miss the clash.
    const Case cases[] = {
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"--seed"}, "--seed needs a whole number"},
        {{"--seed", "12x"}, "not '12x'"},
        {{"--seed", "-3"}, "not '-3'"},
        {{"--ads", "maybe"}, "ready, none or fail, not 'maybe'"},
        {{"--save-dir"}, "--save-dir needs a folder"},
        {{"--headless", "--cache-dir"}, "--cache-dir needs a folder"},
        {{"--cache-dir", ""}, "--cache-dir needs a folder"},
        {{"--render"}, "--render is for headless runs"},
        {{"--script", "a.txt"}, "add --headless"},
        {{"--headless", "--script", "a.txt", "--shots"}, "--shots needs a folder"},
        {{"--headless", "--shots", "out"}, "--shots is for script and bot runs"},
        {{"--record"}, "--record needs a file"},
        // Opening the recording empties it: the script would be gone before it is read.
        {{"--headless", "--script", "s.txt", "--record", "s.txt"}, "must not write over the --script file"},
        {{"--headless", "--script", "/etc/../etc/passwd", "--record", "/etc/passwd"},
         "must not write over the --script file"},
    };
    for (const Case& c : cases) {
        auto r = ParseOptions(c.args);
        EXPECT_FALSE(r.options) << c.says;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    }
}

// Sets or clears one variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string before setenv runs, which may invalidate the pointer getenv
        // returned. An empty old_ means the variable was unset, which differs from set to "".
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    // A copy would restore the variable a second time, at the wrong moment.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Options, TheCacheFolderFollowsXdgCacheHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/var/cache/u", "/home/u", "/var/cache/u/zorvale"},
        {nullptr, "/home/u", "/home/u/.cache/zorvale"},
        {"", "/home/u", "/home/u/.cache/zorvale"},
        {"relative/cache", "/home/u", "/home/u/.cache/zorvale"},  // relative values are invalid
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        // Both guards end with the loop pass, so no case sees the values of the one before.
        ScopedEnv xdg("XDG_CACHE_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(zorvaleapp::DefaultCacheDir(), c.expected);
    }
}

}  // namespace
