// The scene component that makes the application once and forwards the engine's ticks to it.
// AppRunner<> is the plain runner; AppRunner<App> adds the creation of an App in the creation hook.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "framework/Singleton.h"
#include "framework/mvc/AppBase.h"

namespace KLOFramework::MVC {

template <class App = void>
class AppRunner;

template <>
class AppRunner<void> : public engine::Component {
public:
    // The application lives as long as the runner, whose object survives scene loads.
    std::unique_ptr<AppBase> app;

protected:
    void Update() override {
        if (app) app->Update();
    }
    void FixedUpdate() override {
        if (app) app->FixedUpdate();
    }
};

template <class App>
class AppRunner : public AppRunner<void> {
public:
    ~AppRunner() override {
        // The application may have registered itself; its slot must not outlive it.
        if (app) Singleton<App>::Unset(static_cast<App*>(app.get()));
    }

protected:
    // Returns a new application, made through AppBase::Create so that its OnInit has run.
    virtual std::unique_ptr<App> CreateApp() = 0;

    void Awake() override {
        engine().DontDestroyOnLoad(&gameObject());
        app = CreateApp();
    }
};

}  // namespace KLOFramework::MVC
