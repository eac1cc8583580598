// A weak handle to a scene object or component: reads as none once the object is destroyed.
//
// The capture rule for callbacks that may run after the frame they were made in (tween completions,
// delayed calls, button and event listeners, routines): capture `engine::Ref<Self> self(this)` and begin
// with `if (Self* s = self.Get())`, never `[this]`. A state captures its agent's handle and checks it
// (the state lives as long as the agent). `[this]` stays only where the callback cannot outlive the
// component: a lambda called before the function returns, a view's data keys (the view owns and disposes
// them), bus listeners made through MVCBase (they carry the component's life), a routine the component
// runs (it stops with it) and a tween's getter/setter of the object the tween is bound to.
#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object), life_(object ? object->Life() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.Get()), life_(other.Get() ? other.Get()->Life() : nullptr) {}

    T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNone() const { return Get() == nullptr; }
    void Reset() {
        ptr_ = nullptr;
        life_.reset();
    }
    // Identity compares the referenced object, so a dead handle equals none.
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<ObjectLife> life_;
};

}  // namespace engine
