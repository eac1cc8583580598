// The record of one bus registration made by a component, kept so its destroy hook can take it back.
#pragma once

#include <utility>

#include "framework/mvc/EventManager.h"
#include "framework/mvc/EventTypeBase.h"

namespace KLOFramework::MVC {

class Listener {
public:
    using EventListener = EventManager::EventListener;

    Listener(EventTypeBase eventType, EventListener eventListener)
        : _eventType(std::move(eventType)), _eventListener(std::move(eventListener)) {}
    virtual ~Listener() = default;
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    const EventTypeBase& eventType() const { return _eventType; }
    // What was put on the bus.
    const EventListener& eventListener() const { return _eventListener; }

protected:
    // For records that build their callback from themselves.
    Listener() = default;

    EventTypeBase _eventType;
    EventListener _eventListener;
};

}  // namespace KLOFramework::MVC
