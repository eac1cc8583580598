// A registration that hears one property of a model: its bus callback is its own name filter.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "framework/mvc/DataChangedEvent.h"
#include "framework/mvc/Delegate.h"
#include "framework/mvc/Listener.h"

namespace KLOFramework::MVC {

class DataChangedListener : public Listener {
public:
    using Callback = Delegate<const DataChangedEvent&>;

    // ownerLife, when given, stops the filter once its owner is gone, even if the owner never unlistened.
    DataChangedListener(EventTypeBase eventType, std::string dataName, Callback dataChangedListener,
                        std::shared_ptr<engine::ObjectLife> ownerLife = nullptr);

    const std::string& dataName() const { return _dataName; }
    const Callback& dataChangedListener() const { return _dataChangedListener; }

    // Calls the callback only for a data-changed event whose name is exactly dataName; no wildcard.
    void OnRaiseEvent(const EventBase& e);

private:
    std::string _dataName;
    Callback _dataChangedListener;
};

}  // namespace KLOFramework::MVC
