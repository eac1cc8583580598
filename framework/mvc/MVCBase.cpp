// Listening needs the application: a component that listens before it exists gets a logged error.
#include "framework/mvc/MVCBase.h"

#include <utility>

#include "engine/core/Log.h"

namespace KLOFramework::MVC {

// Ties bus registrations to this component: both listen methods put a callback on the
// application's bus and keep a record, which OnDestroy uses to undo them.
void MVCBase<void>::Listen(const EventTypeBase& eventType, Listener::EventListener listener) {
    AppBase* application = GetApp();
    if (!application) {
        engine::Log::Error("Listen to '" + eventType.name() + "' before the application exists: ignored");
        return;
    }
    // WithLife keeps the identity, so the recorded copy still equals the bus entry and UnListen
    // can find it.
    listener = listener.WithLife(Life());
    application->eventManager.Listen(eventType, listener);
    _listeners.push_back(std::make_unique<Listener>(eventType, std::move(listener)));
}

void MVCBase<void>::ListenDataChanged(const EventTypeBase& eventType, std::string dataName,
                                      DataChangedListener::Callback callback) {
    AppBase* application = GetApp();
    if (!application) {
        engine::Log::Error("Listen to '" + eventType.name() + "' before the application exists: ignored");
        return;
    }
    // The bus callback points at the record, so it lives on the heap, where growth of _listeners
    // cannot move it.
    auto record = std::make_unique<DataChangedListener>(eventType, std::move(dataName), std::move(callback), Life());
    application->eventManager.Listen(eventType, record->eventListener());
    _listeners.push_back(std::move(record));
}

void MVCBase<void>::OnDestroy() {
    if (AppBase* application = GetApp()) {
        for (const auto& record : _listeners)
            application->eventManager.UnListen(record->eventType(), record->eventListener());
    }
    // Cleared after the unlistening, since the bus entries of filters point at these records.
    _listeners.clear();
}

}  // namespace KLOFramework::MVC
