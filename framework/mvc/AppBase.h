// The one application object: owns the event bus and turns the engine's ticks into bus events.
#pragma once

#include <memory>
#include <utility>

#include "framework/mvc/EventBase.h"
#include "framework/mvc/EventManager.h"
#include "framework/mvc/EventTypeBase.h"

namespace KLOFramework::MVC {

class AppBase {
public:
    inline static const EventTypeBase UpdateEvent{"AppBase.UpdateEvent"};
    inline static const EventTypeBase FixedUpdateEvent{"AppBase.FixedUpdateEvent"};

    // Makes the application and runs its OnInit; the caller gets it only once OnInit has returned.
    // Applications are made only this way, since a base constructor cannot run the subclass's OnInit.
    template <class App, class... A>
    static std::unique_ptr<App> Create(A&&... args) {
        static_assert(std::is_base_of_v<AppBase, App>, "Create makes applications");
        auto app = std::make_unique<App>(std::forward<A>(args)...);
        static_cast<AppBase&>(*app).OnInit();
        return app;
    }

    virtual ~AppBase() = default;
    AppBase(const AppBase&) = delete;
    AppBase& operator=(const AppBase&) = delete;

    // Dispatches the reused tick record, then OnUpdate.
    void Update();
    // Dispatches the reused fixed-step record, then OnFixedUpdate.
    void FixedUpdate();

    EventManager eventManager;

protected:
    AppBase();

    virtual void OnInit() {}
    virtual void OnUpdate() {}
    virtual void OnFixedUpdate() {}

private:
    // Made once; a tick allocates nothing.
    EventBase _updateEvent;
    EventBase _fixedUpdateEvent;
};

}  // namespace KLOFramework::MVC
