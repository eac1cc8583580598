// Entry point: reads the command line, starts the host with the game (or the engine showcase) and runs the
// window, a script or the self-check.
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppHost.h"
#include "app/Options.h"
#include "app/Showcase.h"
#include "app/bot/BotSession.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/automation/SessionRecorder.h"
#include "engine/core/Engine.h"
#include "engine/storage/PreferenceStore.h"
#include "game/scenes/AdsScriptStep.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/GameScriptSteps.h"

using zorvaleapp::AppHost;

namespace {

// Without a script or a window: prove the engine runs, in one screen of text.
int SelfCheck(AppHost& host) {
    constexpr int kFrames = 120;
    for (int i = 0; i < kFrames; ++i) host.Frame(engine::ScriptRunner::kFrameStep);
    engine::Engine& e = host.engine();
    std::printf("Zorvale %s headless self-check\n", ZORVALE_VERSION);
    std::printf("  store:   %s\n", host.store().DatabasePath().c_str());
    std::printf("  scene:   %s with %zu objects\n", e.scenes().ActiveScene().c_str(), e.ObjectCount());
    std::printf("  frames:  %lld ticked, %.2f s of game time\n", static_cast<long long>(e.time().frameCount),
                e.time().time);
    std::printf("  result:  ok\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = zorvaleapp::ParseOptions(args);
    if (!parsed.options) {
        std::fprintf(stderr, "zorvale: %s\n%s", parsed.error.c_str(), zorvaleapp::UsageText());
        return 2;
    }
    const zorvaleapp::Options& options = *parsed.options;
    if (options.help) {
        std::fputs(zorvaleapp::UsageText(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("zorvale %s\n", ZORVALE_VERSION);
        return 0;
    }

    // The bot counts every error line, the host's own included.
    std::optional<zorvaleapp::BotSession> bot;
    if (options.bot) bot.emplace();
    AppHost host(options);
    if (!host.Ok()) {
        std::fprintf(stderr, "zorvale: %s\n", host.Error().c_str());
        return 1;
    }
    auto gameSettings = std::make_shared<Zorvale::GameScenes::Settings>();
    gameSettings->adsMode = Zorvale::ParseAdsMode(options.ads).value_or(Zorvale::AdsMode::Ready);
    // Declared before the script runner, which reports to it, and after the host, whose engine it hooks.
    std::unique_ptr<engine::SessionRecorder> recorder;
    if (!options.record.empty()) recorder = std::make_unique<engine::SessionRecorder>(options.record);
    // With a script, its opening lines (seed, clock, ads) run first, so a recorded session starts as it did.
    auto start = [&] {
        if (recorder) {
            std::vector<std::string> opening;
            if (!options.showcase) opening.push_back(std::string("ads ") + Zorvale::AdsModeName(gameSettings->adsMode));
            recorder->Begin(host.engine(), opening);
        }
        if (options.showcase) {
            zorvaleapp::RegisterShowcase(host.engine(), host.audio());
            host.engine().scenes().LoadScene(zorvaleapp::kShowcaseScene);
        } else {
            Zorvale::GameScenes::Register(host.engine(), host.store(), gameSettings);
            host.engine().scenes().LoadScene(Zorvale::GameScenes::kStartScene);
        }
    };

    if (bot) {
        // The recorder follows the bot's touches through the pointer, as it follows a player's.
        start();
        return bot->Run(host, options, host.SaveDir(), std::cout);
    }
    if (!options.script.empty()) {
        engine::ScriptRunner runner(host, std::cout);
        runner.SetShotFolder(host.ShotFolder());
        runner.SetStart(start);
        if (recorder) recorder->Follow(runner);
        Zorvale::GameScriptSteps gameSteps;
        if (!options.showcase) {
            gameSteps.Install(runner);
            // A mode set by a script stays for the ads managers of later restarts.
            Zorvale::AddAdsScriptStep(runner, [gameSettings](Zorvale::AdsMode mode) { gameSettings->adsMode = mode; });
        }
        engine::ScriptResult result = runner.RunFile(options.script);
        if (result.exitCode != 0) std::fprintf(stderr, "zorvale: %s\n", result.message.c_str());
        return result.exitCode;
    }
    start();
    if (options.headless) return SelfCheck(host);
    return host.RunWindow();
}
