// Base of every behaviour attached to a game object; the engine calls its hooks in a fixed order.
#pragma once

#include "engine/core/Fwd.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Screen;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Owner is always GameObject; naming it through a parameter defers the lookup to the call, so this header
    // need not include GameObject.h (which includes this one) and a caller without it fails to compile.
    template <class T, class Owner = GameObject>
    T* GetComponent() const {
        return static_cast<const Owner*>(owner_)->template GetComponent<T>();
    }

    // Runs the routine now up to its first wait; it then belongs to this component and stops when the
    // component's object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

protected:
    // Hooks. Awake once, when the object is first active; OnEnable/OnDisable on every change of
    // "active and enabled"; Start once before the first Update; OnDestroy once, at destruction.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The logical screen changed shape (Engine::SetScreen); the new one is Engine's screen(). Runs for
    // every live component, active or not, so that layouts follow while hidden too.
    virtual void OnScreenChanged(const Screen& previous) { (void)previous; }

private:
    friend class Engine;
    friend class GameObject;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledHookState_ = false;  // OnEnable delivered and OnDisable not yet
    bool destroying_ = false;
    bool startQueued_ = false;
    size_t behaviourIndex_ = 0;
};

}  // namespace engine
