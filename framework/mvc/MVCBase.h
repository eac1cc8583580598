// Base of every controller and view: reaches the application, listens on its bus and takes every
// registration back when its object is destroyed. MVCBase<> is the abstract base; MVCBase<App> finds the
// application registered for App.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "framework/Singleton.h"
#include "framework/mvc/AppBase.h"
#include "framework/mvc/DataChangedListener.h"
#include "framework/mvc/Listener.h"

namespace KLOFramework::MVC {

template <class App = void>
class MVCBase;

template <>
class MVCBase<void> : public engine::Component {
public:
    virtual AppBase* GetApp() const = 0;
    AppBase* app() const { return GetApp(); }

    // The registrations this component has made, in order.
    const std::vector<std::unique_ptr<Listener>>& listeners() const { return _listeners; }

protected:
    // Registers listener on the application's bus and records it. The callback stops being called once
    // this component is gone, even a lambda that captures it.
    void Listen(const EventTypeBase& eventType, Listener::EventListener listener);
    // Registers a filter that calls callback only for data-changed events of eventType named dataName.
    void ListenDataChanged(const EventTypeBase& eventType, std::string dataName,
                           DataChangedListener::Callback callback);

    // Unlistens every recorded registration, in order. Subclasses that override it call it first.
    void OnDestroy() override;

    std::vector<std::unique_ptr<Listener>> _listeners;
};

template <class App>
class MVCBase : public MVCBase<void> {
public:
    AppBase* GetApp() const override { return Singleton<App>::instance(); }
    App* app() const { return Singleton<App>::instance(); }
};

}  // namespace KLOFramework::MVC
