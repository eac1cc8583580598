// The automation step "ads ready|none|fail": what the next ad requests do.
#pragma once

#include <functional>

#include "game/shell/AdsMode.h"

namespace engine {
class ScriptRunner;
}

namespace Zorvale {

// The step sets the mode on the running AdsManager and, when given, hands it to onModeChanged, so the
// host can keep it for ads managers made later (a restart, or a script that sets it before the game has
// started). With neither a running manager nor onModeChanged the step fails with exit code 2, as does a
// mode other than ready, none or fail.
void AddAdsScriptStep(engine::ScriptRunner& runner, std::function<void(AdsMode)> onModeChanged = nullptr);

}  // namespace Zorvale
