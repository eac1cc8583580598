// Refresh walks index by index and look the list up again, so a callback that adds keys is safe.
#include "framework/mvc/ViewBase.h"

#include "engine/core/Log.h"
#include "framework/KLOHelper.h"

namespace KLOFramework::MVC {

// Keeps a view's keys in three containers: the list owns them and sets the refresh order, while
// two maps point into it by name and by event type. Start fills them through ViewInit, bus events
// reach the keys through NotifyEvent, and OnDestroy empties everything. A view enabled before
// Start has run refreshes nothing yet, because _isInited is still false.
void ViewBase::ViewInit() {
    _eventDataKeyDic.clear();
    _keyDataKeyDic.clear();
    _keyDataKeyList.clear();
    OnViewInit();
    NotifyAllDataChanged();
    _isInited = true;
}

void ViewBase::RegisterEventListenner(const EventTypeBase& eventType, DataKeyBase* dataKeyBase) {
    auto it = _eventDataKeyDic.find(eventType);
    if (it == _eventDataKeyDic.end()) {
        it = _eventDataKeyDic.emplace(eventType, std::vector<DataKeyBase*>{}).first;
        // Keys declared before ViewInit emptied the maps may have put the view on the bus already.
        Listener::EventListener notify(this, &ViewBase::NotifyEvent);
        bool listening = false;
        for (const auto& record : _listeners)
            listening = listening || (record->eventType() == eventType && record->eventListener() == notify);
        if (!listening) Listen(eventType, notify);
    }
    // Nothing filters repeats here, so a key registered twice for one type is refreshed twice per
    // event.
    it->second.push_back(dataKeyBase);
}

void ViewBase::NotifyEvent(const EventBase& eventBase) {
    for (size_t i = 0;; ++i) {
        auto it = _eventDataKeyDic.find(eventBase.eventType());
        if (it == _eventDataKeyDic.end() || i >= it->second.size()) return;
        it->second[i]->Notify(eventBase);
    }
}

void ViewBase::NotifyDataChanged(const std::string& key) {
    auto it = _keyDataKeyDic.find(key);
    if (it == _keyDataKeyDic.end()) {
        engine::Log::Error(KLOHelper::Format("Key notify {0} not found", key));
        return;
    }
    it->second->Notify(EventBase(_eventTypeNotify, this));
}

void ViewBase::NotifyAllDataChanged() {
    for (size_t i = 0; i < _keyDataKeyList.size(); ++i) _keyDataKeyList[i]->Notify(EventBase(_eventTypeNotify, this));
}

void ViewBase::Start() { ViewInit(); }

void ViewBase::OnEnable() {
    if (_isInited) NotifyAllDataChanged();
}

void ViewBase::OnDestroy() {
    MVCBase<>::OnDestroy();
    for (auto& binding : _keyDataKeyList) binding->Dispose();
    _eventDataKeyDic.clear();
    _keyDataKeyDic.clear();
    // Cleared last, because this list frees the keys that both maps point to.
    _keyDataKeyList.clear();
}

}  // namespace KLOFramework::MVC
