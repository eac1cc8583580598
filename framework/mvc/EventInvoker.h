// A multicast callback list: listeners are called in the order they were added, the same one may stand
// more than once, and removal takes out the first equal entry.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "framework/mvc/Delegate.h"

namespace KLOFramework::MVC {

template <class... Args>
class EventInvoker {
public:
    using Callback = Delegate<Args...>;

    // The name appears in the error logged when the list changes during its own dispatch.
    explicit EventInvoker(std::string name = "") : name_(std::move(name)) {}
    ~EventInvoker() { state_->alive = false; }
    EventInvoker(const EventInvoker&) = delete;
    EventInvoker& operator=(const EventInvoker&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    void AddListener(Callback listener) {
        Writable().push_back(std::move(listener));
    }

    // Removes the first entry equal to listener; false when there is none.
    bool RemoveListener(const Callback& listener) {
        const auto& list = *state_->list;
        auto it = std::find(list.begin(), list.end(), listener);
        if (it == list.end()) return false;
        auto index = it - list.begin();
        auto& writable = Writable();
        writable.erase(writable.begin() + index);
        return true;
    }

    void RemoveAllListeners() {
        if (state_->list->empty()) return;
        Writable().clear();
    }

    bool Contains(const Callback& listener) const {
        const auto& list = *state_->list;
        return std::find(list.begin(), list.end(), listener) != list.end();
    }
    size_t Count() const { return state_->list->size(); }
    bool IsEmpty() const { return state_->list->empty(); }

    // Calls every listener in order. A listener that adds or removes a listener of this list (itself or
    // through a destroy hook it set off) ends the walk after itself, and the error names the list; the
    // listeners still run against the list they started with, so nothing they change can free a callback
    // that is running. A member listener of an engine object destroyed earlier in the walk is skipped, as
    // its delegate checks the object's life. The invoker itself may be destroyed by a listener: the walk
    // then simply ends.
    void Invoke(Args... args) {
        std::shared_ptr<State> state = state_;
        std::shared_ptr<std::vector<Callback>> snapshot = state->list;
        for (size_t i = 0; i < snapshot->size(); ++i) {
            (*snapshot)[i](args...);
            if (!state->alive) return;
            if (state->list != snapshot) {
                engine::Log::Error("Listeners of '" + name_ +
                                   "' were changed during its dispatch; the dispatch stopped after listener " +
                                   std::to_string(i + 1) + " of " + std::to_string(snapshot->size()));
                return;
            }
        }
    }

private:
    struct State {
        std::shared_ptr<std::vector<Callback>> list = std::make_shared<std::vector<Callback>>();
        bool alive = true;
    };

    // The list to change: a fresh copy while a dispatch walks the current one, so the walk sees the change.
    std::vector<Callback>& Writable() {
        if (state_->list.use_count() > 1) state_->list = std::make_shared<std::vector<Callback>>(*state_->list);
        return *state_->list;
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::string name_;
};

}  // namespace KLOFramework::MVC
