// A list of listeners with identity tokens (a button's click, a slider's value change).
// Dispatch rules: the list is copied when Invoke starts, so a listener added during a dispatch first runs
// on the next one; a listener removed during a dispatch that has not run yet does not run (after
// RemoveAllListeners, as a run restarting from a listener does, none of the rest runs); a listener may
// remove itself. A listener may destroy other subscribers: one whose destroy hook removed its listener
// does not run, one still subscribed does, so it reaches its object through a Ref and checks it. If the
// event's owner is freed during a dispatch the remaining listeners do not run (a deferred Destroy keeps
// the owner alive to the end of the frame, so all of them run).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Token = uint64_t;

    UiEvent() : state_(std::make_shared<State>()) {}
    ~UiEvent() { state_->entries.clear(); }
    UiEvent(const UiEvent&) = delete;
    UiEvent& operator=(const UiEvent&) = delete;

    Token AddListener(std::function<void(Args...)> fn) {
        Token t = state_->next++;
        state_->entries.push_back({t, std::move(fn)});
        return t;
    }
    // False when the token is unknown (already removed).
    bool RemoveListener(Token token) {
        auto& e = state_->entries;
        auto it = std::find_if(e.begin(), e.end(), [token](const Entry& x) { return x.token == token; });
        if (it == e.end()) return false;
        e.erase(it);
        return true;
    }
    void RemoveAllListeners() { state_->entries.clear(); }
    size_t ListenerCount() const { return state_->entries.size(); }

    void Invoke(Args... args) {
        if (state_->entries.empty()) return;
        std::shared_ptr<State> state = state_;  // survives the owner being freed by a listener
        std::vector<Entry> snapshot = state->entries;
        for (auto& entry : snapshot) {
            if (!state->Contains(entry.token)) continue;
            if (entry.fn) entry.fn(args...);
        }
    }

private:
    struct Entry {
        Token token;
        std::function<void(Args...)> fn;
    };
    struct State {
        std::vector<Entry> entries;
        Token next = 1;
        bool Contains(Token t) const {
            return std::any_of(entries.begin(), entries.end(), [t](const Entry& x) { return x.token == t; });
        }
    };
    std::shared_ptr<State> state_;
};

}  // namespace engine
