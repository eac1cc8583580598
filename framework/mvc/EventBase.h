// The record dispatched on the bus: its type, who raised it and an optional payload, fixed at construction.
#pragma once

#include <any>
#include <utility>

#include "framework/mvc/EventTypeBase.h"

namespace KLOFramework::MVC {

class EventBase {
public:
    // sender is the raising object as its framework base sees it (the AppBase, the ModelBase, the ViewBase).
    EventBase(EventTypeBase eventType, const void* sender) : eventType_(std::move(eventType)), sender_(sender) {}
    EventBase(EventTypeBase eventType, const void* sender, std::any data)
        : eventType_(std::move(eventType)), sender_(sender), data_(std::move(data)) {}
    virtual ~EventBase() = default;
    EventBase(const EventBase&) = delete;
    EventBase& operator=(const EventBase&) = delete;

    const EventTypeBase& eventType() const { return eventType_; }
    const void* sender() const { return sender_; }
    // Empty unless the three-argument constructor gave a payload.
    const std::any& data() const { return data_; }

private:
    const EventTypeBase eventType_;
    const void* const sender_;
    const std::any data_;
};

}  // namespace KLOFramework::MVC
