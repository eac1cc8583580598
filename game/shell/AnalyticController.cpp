// Analytics start-up and the stage events.
#include "game/shell/AnalyticController.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "framework/Singleton.h"
#include "game/shell/FileAnalyticsService.h"

namespace Zorvale {

using KLOFramework::Singleton;

// Runs analytics start-up as a routine and sends stage results as custom events. The service may
// still be null after construction: the default one needs the running game's save folder, so it is
// made in the creation hook, and the log calls must not come before that. Stage events neither
// wait for the start-up routine nor look at its outcome.
AnalyticController::AnalyticController(std::unique_ptr<IAnalyticsService> service) : service_(std::move(service)) {}

AnalyticController::~AnalyticController() { Singleton<AnalyticController>::Unset(this); }

void AnalyticController::Awake() {
    Singleton<AnalyticController>::Set(this);
    if (!service_) {
        ZVGame* game = app();
        service_ = std::make_unique<FileAnalyticsService>(game ? game->store().SaveDir() : std::string());
    }
}

void AnalyticController::Start() { StartRoutine(StartUp()); }

void AnalyticController::OnDestroy() {
    MVCBase<ZVGame>::OnDestroy();
    Singleton<AnalyticController>::Unset(this);
}

engine::Routine AnalyticController::StartUp() {
    std::shared_ptr<AnalyticsOperation> init = service_->InitializeAsync();
    co_await engine::WaitFor(init);
    if (!init || init->Failed()) {
        engine::Log::Error("Analytics start-up failed: " + (init ? init->Error() : std::string("no operation")));
        // Set on this early exit too, so code polling IsStartUpOver does not wait forever after a
        // failure.
        startUpOver_ = true;
        co_return;
    }
    std::shared_ptr<AnalyticsOperation> consent = service_->CheckForRequiredConsentsAsync();
    co_await engine::WaitFor(consent);
    // A failed consent check is only logged; start-up still counts as over.
    if (!consent || consent->Failed()) {
        engine::Log::Error("Analytics consent check failed: " +
                           (consent ? consent->Error() : std::string("no operation")));
    }
    startUpOver_ = true;
}

void AnalyticController::LogClearStage(int level) {
    // Clearing level 7 sends "win" with {"level": 7}.
    service_->CustomData(KEY_CLEAR_STAGE, nlohmann::ordered_json{{KEY_LEVEL, level}});
}

void AnalyticController::LogLoseStage(int level) {
    service_->CustomData(KEY_LOSE_STAGE, nlohmann::ordered_json{{KEY_LEVEL, level}});
}

}  // namespace Zorvale
