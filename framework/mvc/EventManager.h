// The event bus: one listener list per event type, found by the type's uId.
#pragma once

#include <memory>
#include <unordered_map>

#include "framework/mvc/EventBase.h"
#include "framework/mvc/EventInkoverBase.h"
#include "framework/mvc/EventTypeBase.h"

namespace KLOFramework::MVC {

class EventManager {
public:
    using EventListener = EventInkoverBase::Callback;

    // Appends listener to the type's list, making the list the first time the type is listened to.
    // A listener already there is added again.
    void Listen(const EventTypeBase& eventType, EventListener listener);
    // Removes the first equal entry; an unknown type or listener is ignored.
    void UnListen(const EventTypeBase& eventType, const EventListener& listener);
    void Dispatch(const EventBase& e);
    void Dispatch(const EventTypeBase& eventType, const void* sender);
    // Drops every list of every type.
    void Clear();

    // Listeners now registered under the type (0 when it has no list).
    size_t ListenerCount(const EventTypeBase& eventType) const;
    bool HasInvoker(const EventTypeBase& eventType) const { return _invokerDic.count(eventType) != 0; }
    size_t InvokerCount() const { return _invokerDic.size(); }

private:
    // Shared so that a dispatch keeps its list alive even if a listener clears the bus.
    std::unordered_map<EventTypeBase, std::shared_ptr<EventInkoverBase>> _invokerDic;
};

}  // namespace KLOFramework::MVC
