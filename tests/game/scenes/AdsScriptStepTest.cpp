// The "ads" automation step: it sets the running manager's mode, hands the mode to the host, and
// refuses bad arguments.
#include "game/scenes/AdsScriptStep.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "engine/automation/ScriptRunner.h"
#include "tests/game/shell/AdsFixture.h"

namespace Zorvale::testing {
namespace {

// Runs short automation scripts against a bare engine and checks the exit code, the message and
// the resulting ads mode. Each run builds a new script runner over the shared host, registers the
// ads step on it and executes the text, so only the engine and the output stream carry over
// between runs. The host ticks that engine for frames and declines screenshots and screen points.
class EngineHost : public engine::ScriptHost {
public:
    explicit EngineHost(engine::Engine& e) : engine_(e) {}
    engine::Engine& engine() override { return engine_; }
    void Frame(float dt) override { engine_.Tick(dt); }
    bool CanScreenshot() const override { return false; }
    bool Screenshot(const std::string&) override { return false; }
    std::optional<engine::Vec2> ScreenPointOf(std::string_view) override { return std::nullopt; }

private:
    engine::Engine& engine_;
};

class AdsScriptStepTest : public AdsFixture {
protected:
    // Without a callback the step has only the running manager to act on, so a missing one fails
    // the run.
    engine::ScriptResult Run(const std::string& text, std::function<void(AdsMode)> onModeChanged = nullptr) {
        engine::ScriptRunner runner(host_, out_);
        AddAdsScriptStep(runner, std::move(onModeChanged));
        return runner.RunText(text);
    }
    EngineHost host_{engine};
    std::ostringstream out_;
};

TEST_F(AdsScriptStepTest, SetsTheModeOfTheRunningManager) {
    AdsManager* ads = MakeAds();
    // The cast is unchecked, so MakeAds must build its manager over a DesktopAdsService.
    auto& service = static_cast<DesktopAdsService&>(ads->service());
    struct Case {
        const char* line;
        AdsMode mode;
        bool rewardReady;
    };
    // Fail still reports a reward video as ready; only None makes it unavailable.
    for (const Case& c : {Case{"ads none", AdsMode::None, false}, Case{"ads fail", AdsMode::Fail, true},
                          Case{"ads ready", AdsMode::Ready, true}}) {
        EXPECT_EQ(Run(c.line).exitCode, 0) << c.line;
        EXPECT_EQ(service.Mode(), c.mode) << c.line;
        EXPECT_EQ(ads->IsAdsReady(AdsManager::AdsType::Reward), c.rewardReady) << c.line;
    }
}

TEST_F(AdsScriptStepTest, HandsTheModeToTheHostEvenBeforeTheGameHasAManager) {
    std::vector<AdsMode> seen;
    // No manager is made here, yet both lines succeed because a callback takes the mode, in script
    // order.
    EXPECT_EQ(Run("ads none\nads fail", [&seen](AdsMode m) { seen.push_back(m); }).exitCode, 0);
    EXPECT_EQ(seen, (std::vector<AdsMode>{AdsMode::None, AdsMode::Fail}));
}

TEST_F(AdsScriptStepTest, RefusesBadArgumentsAndAMissingManager) {
    MakeAds();
    // In turn: no argument, an unknown word, one argument too many, and wrong case.
    for (const char* line : {"ads", "ads maybe", "ads ready none", "ads READY"}) {
        engine::ScriptResult r = Run(line);
        EXPECT_EQ(r.exitCode, 2) << line;
        EXPECT_NE(r.message.find("usage: ads ready|none|fail"), std::string::npos) << r.message;
    }
    // Removed at once, as no frame is stepped before the next run looks for it.
    engine.DestroyImmediate(engine.Find("AdsManager"));
    engine::ScriptResult r = Run("ads none");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.message.find("no ads manager"), std::string::npos) << r.message;
}

}  // namespace
}  // namespace Zorvale::testing
