// One registered instance per class: managers, controllers and the application are found through it.
#pragma once

#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "framework/ShortTypeName.h"

namespace KLOFramework {

// The slot does not own the instance. For an engine object (a component) it is a weak handle: the lookup
// reads none once that object is destroyed, whether or not its destroy hook got to Unset (an object
// destroyed without hooks, an engine torn down). Any other class (the application, the registries) is a
// plain pointer, and its owner unsets it before freeing it.
template <class T>
class Singleton {
public:
    static T* instance() {
        if constexpr (kWeak)
            return slot_.Get();
        else
            return slot_;
    }

    // Registers x. Replacing a live instance is logged; a destroyed one is already gone, so taking its
    // place is not a replacement and is silent.
    static T* Set(T* x) {
        if (instance() != nullptr) engine::Log::Error("Singleton<" + ShortTypeName<T>() + "> is overided");
        slot_ = Slot(x);
        return instance();
    }

    // Clears the slot only when x is the registered one, so a late unregister of an old instance
    // cannot clear a newer one.
    static void Unset(const T* x) {
        if (instance() == x) slot_ = Slot();
    }

    static void Clear() { slot_ = Slot(); }

private:
    static constexpr bool kWeak = std::is_base_of_v<engine::Object, T>;
    using Slot = std::conditional_t<kWeak, engine::Ref<T>, T*>;
    inline static Slot slot_{};
};

}  // namespace KLOFramework
