// One registered instance per class: managers, controllers and the application are found through it.
#pragma once

#include "engine/core/Log.h"
#include "framework/ShortTypeName.h"

namespace KLOFramework {

// The slot does not own the instance. A component registers itself when it is created and unregisters
// when it is destroyed, so the slot never outlives what it points at.
template <class T>
class Singleton {
public:
    static T* instance() { return slot_; }

    // Registers x; replacing an instance that is already registered is logged.
    static T* Set(T* x) {
        if (slot_ != nullptr) engine::Log::Error("Singleton<" + ShortTypeName<T>() + "> is overided");
        slot_ = x;
        return slot_;
    }

    // Clears the slot only when x is the registered one, so a late unregister of an old instance
    // cannot clear a newer one.
    static void Unset(const T* x) {
        if (slot_ == x) slot_ = nullptr;
    }

    static void Clear() { slot_ = nullptr; }

private:
    inline static T* slot_ = nullptr;
};

}  // namespace KLOFramework
