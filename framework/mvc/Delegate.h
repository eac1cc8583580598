// A callback with an identity, so that a list can find and remove the one it was given.
// (object, member function) pairs compare equal to the same pair; a lambda gets a token that its copies share.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/core/Object.h"

namespace KLOFramework::MVC {

template <class... Args>
class Delegate {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    // A free function is its own identity.
    Delegate(void (*function)(Args...)) : fn_(function) {
        if (function) StoreMethod(function);
    }

    // A lambda or any other callable: a fresh token, shared by every copy of this delegate.
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, Delegate> && !std::is_pointer_v<std::remove_cvref_t<F>> &&
                 !std::is_same_v<std::remove_cvref_t<F>, std::nullptr_t> && std::is_invocable_v<F&, Args...>)
    Delegate(F&& callable) : fn_(std::forward<F>(callable)), token_(NextToken()) {}

    // A member function on an object. When the object is an engine object, calls stop once it is destroyed.
    template <class T, class C>
        requires std::is_base_of_v<C, T>
    Delegate(T* target, void (C::*method)(Args...)) {
        C* object = target;
        fn_ = [object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); };
        BindMember<C>(object, method);
    }
    template <class T, class C>
        requires std::is_base_of_v<C, T>
    Delegate(const T* target, void (C::*method)(Args...) const) {
        const C* object = target;
        fn_ = [object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); };
        BindMember<C>(object, method);
    }

    // A copy with the same identity whose calls are skipped once `life` reads dead. Used by owners that
    // register callbacks on their own behalf (a component registering a lambda that captures it).
    Delegate WithLife(std::shared_ptr<engine::ObjectLife> life) const {
        Delegate copy = *this;
        if (!copy.life_) copy.life_ = std::move(life);
        return copy;
    }

    // Calls the target unless it is empty or its object is gone.
    void operator()(Args... args) const {
        if (!IsCallable()) return;
        fn_(std::forward<Args>(args)...);
    }

    bool IsCallable() const { return fn_ && (!life_ || life_->alive); }
    explicit operator bool() const { return static_cast<bool>(fn_); }

    bool operator==(const Delegate& other) const {
        return token_ == other.token_ && target_ == other.target_ && SameType(targetType_, other.targetType_) &&
               method_ == other.method_ && static_cast<bool>(fn_) == static_cast<bool>(other.fn_);
    }

private:
    using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;

    static uint64_t NextToken() {
        static uint64_t next = 0;
        return ++next;
    }

    static bool SameType(const std::type_info* a, const std::type_info* b) {
        return a == b || (a && b && *a == *b);
    }

    template <class P>
    void StoreMethod(P pointer) {
        static_assert(sizeof(P) <= sizeof(MethodBytes), "member function pointer larger than expected");
        std::memcpy(method_.data(), &pointer, sizeof(P));
    }

    template <class C, class M>
    void BindMember(const C* object, M method) {
        target_ = object;
        targetType_ = &typeid(C);
        StoreMethod(method);
        if constexpr (std::is_base_of_v<engine::Object, C>) {
            if (object) life_ = object->Life();
        }
    }

    std::function<void(Args...)> fn_;
    const void* target_ = nullptr;
    const std::type_info* targetType_ = nullptr;
    MethodBytes method_{};
    uint64_t token_ = 0;
    std::shared_ptr<engine::ObjectLife> life_;
};

}  // namespace KLOFramework::MVC
