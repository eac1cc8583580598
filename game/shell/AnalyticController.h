// Starts the analytics service when the game starts and sends the two stage events, "win" and "lose",
// each with the stage number as "level".
#pragma once

#include <memory>

#include "engine/core/Routine.h"
#include "framework/mvc/MVCBase.h"
#include "game/shell/IAnalyticsService.h"
#include "game/shell/ZVGame.h"

namespace Zorvale {

class AnalyticController : public KLOFramework::MVC::MVCBase<ZVGame> {
public:
    static constexpr const char* KEY_CLEAR_STAGE = "win";
    static constexpr const char* KEY_LOSE_STAGE = "lose";
    static constexpr const char* KEY_LEVEL = "level";

    // Without a service, the file service in the running game's save folder (none for a store in memory).
    explicit AnalyticController(std::unique_ptr<IAnalyticsService> service = nullptr);
    ~AnalyticController() override;

    void LogClearStage(int level);
    void LogLoseStage(int level);

    IAnalyticsService* service() const { return service_.get(); }
    // Whether the start-up task has run to its end (successfully or not).
    bool IsStartUpOver() const { return startUpOver_; }

protected:
    void Awake() override;
    // Starts the start-up task; nothing waits for it.
    void Start() override;
    void OnDestroy() override;

private:
    // Initialises the service, then asks for the consents; a failure of either is logged and ends it.
    engine::Routine StartUp();

    std::unique_ptr<IAnalyticsService> service_;
    bool startUpOver_ = false;
};

}  // namespace Zorvale
