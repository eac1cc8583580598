// The "ads" automation step.
#include "game/scenes/AdsScriptStep.h"

#include <utility>

#include "engine/automation/ScriptRunner.h"
#include "framework/Singleton.h"
#include "game/shell/AdsManager.h"

namespace Zorvale {

// Turns a script line such as "ads fail" into an ads mode and applies it, first to the running
// manager and then through the host's callback.
void AddAdsScriptStep(engine::ScriptRunner& runner, std::function<void(AdsMode)> onModeChanged) {
    runner.AddStep("ads", [onModeChanged = std::move(onModeChanged)](engine::ScriptRunner&,
                                                                    const engine::ScriptLine& line) {
        // A wrong number of arguments and an unknown word both leave the mode empty, so the one
        // usage error below covers both.
        std::optional<AdsMode> mode = line.args.size() == 1 ? ParseAdsMode(line.args[0]) : std::nullopt;
        if (!mode) return engine::ScriptRunner::Fail(2, line, "usage: ads ready|none|fail");
        AdsManager* ads = KLOFramework::Singleton<AdsManager>::instance();
        if (!ads && !onModeChanged)
            return engine::ScriptRunner::Fail(2, line, "the game has no ads manager to set");
        if (ads) ads->SetAdsMode(*mode);
        if (onModeChanged) onModeChanged(*mode);
        return engine::ScriptResult{};
    }, engine::StepKind::Setting);
}

}  // namespace Zorvale
