// A model's change announcement: the property that changed, or "" when the whole model was reloaded.
#pragma once

#include <string>
#include <utility>

#include "framework/mvc/EventBase.h"

namespace KLOFramework::MVC {

class DataChangedEvent : public EventBase {
public:
    DataChangedEvent(EventTypeBase eventType, const void* sender, std::string dataName)
        : EventBase(std::move(eventType), sender), dataName_(std::move(dataName)) {}

    const std::string& dataName() const { return dataName_; }

private:
    const std::string dataName_;
};

}  // namespace KLOFramework::MVC
