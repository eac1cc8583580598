// Lists stay in the map once made, even when empty, until Clear.
#include "framework/mvc/EventManager.h"

namespace KLOFramework::MVC {

// Routes events to the list kept for their type, which Listen makes on first use; UnListen and
// Dispatch do nothing for a type without one.
void EventManager::Listen(const EventTypeBase& eventType, EventListener listener) {
    auto& invoker = _invokerDic[eventType];
    if (!invoker) invoker = std::make_shared<EventInkoverBase>(eventType.name());
    invoker->AddListener(std::move(listener));
}

void EventManager::UnListen(const EventTypeBase& eventType, const EventListener& listener) {
    // find adds no entry, where [] would leave a null list for Dispatch to call through.
    auto it = _invokerDic.find(eventType);
    if (it == _invokerDic.end()) return;
    it->second->RemoveListener(listener);
}

void EventManager::Dispatch(const EventBase& e) {
    auto it = _invokerDic.find(e.eventType());
    if (it == _invokerDic.end()) return;
    // If a listener calls Clear, this copy keeps the list alive and the remaining listeners still
    // run.
    std::shared_ptr<EventInkoverBase> invoker = it->second;
    invoker->Invoke(e);
}

void EventManager::Dispatch(const EventTypeBase& eventType, const void* sender) {
    if (!HasInvoker(eventType)) return;
    Dispatch(EventBase(eventType, sender));
}

void EventManager::Clear() { _invokerDic.clear(); }

size_t EventManager::ListenerCount(const EventTypeBase& eventType) const {
    auto it = _invokerDic.find(eventType);
    return it == _invokerDic.end() ? 0 : it->second->Count();
}

}  // namespace KLOFramework::MVC
