// The name filter: plain events and other names pass by.
#include "framework/mvc/DataChangedListener.h"

#include <utility>

namespace KLOFramework::MVC {

// Stands between the bus and a callback: the constructor makes a bus callback bound to this
// record, and OnRaiseEvent forwards just the events that pass its filter.
DataChangedListener::DataChangedListener(EventTypeBase eventType, std::string dataName, Callback dataChangedListener,
                                         std::shared_ptr<engine::ObjectLife> ownerLife)
    : _dataName(std::move(dataName)), _dataChangedListener(std::move(dataChangedListener)) {
    _eventType = std::move(eventType);
    _eventListener = EventListener(this, &DataChangedListener::OnRaiseEvent);
    // This class is no engine::Object, so its delegate has no life of its own and takes ownerLife.
    if (ownerLife) _eventListener = _eventListener.WithLife(std::move(ownerLife));
}

void DataChangedListener::OnRaiseEvent(const EventBase& e) {
    const auto* changed = dynamic_cast<const DataChangedEvent*>(&e);
    if (!changed || changed->dataName() != _dataName || !_dataChangedListener) return;
    _dataChangedListener(*changed);
}

}  // namespace KLOFramework::MVC
