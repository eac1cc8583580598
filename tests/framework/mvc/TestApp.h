// Test helper: an application that registers itself as the single TestApp, made through AppBase::Create.
#pragma once

#include <functional>
#include <memory>

#include "framework/Singleton.h"
#include "framework/mvc/AppBase.h"

namespace mvctest {

class TestApp : public KLOFramework::MVC::AppBase {
public:
    ~TestApp() override { KLOFramework::Singleton<TestApp>::Unset(this); }

    // Runs inside OnInit, after the registration.
    std::function<void(TestApp&)> onInit;
    inline static std::function<void(TestApp&)> nextOnInit;
    int updates = 0;
    int fixedUpdates = 0;

protected:
    void OnInit() override {
        KLOFramework::Singleton<TestApp>::Set(this);
        onInit = std::move(nextOnInit);
        nextOnInit = nullptr;
        if (onInit) onInit(*this);
    }
    void OnUpdate() override { ++updates; }
    void OnFixedUpdate() override { ++fixedUpdates; }
};

inline std::unique_ptr<TestApp> MakeApp() { return KLOFramework::MVC::AppBase::Create<TestApp>(); }

}  // namespace mvctest
