// Game object state: activity up the hierarchy and component attachment.
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->Parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool parentActive = !transform_.Parent() || transform_.Parent()->gameObject().ActiveInHierarchy();
    if (!parentActive) {
        activeSelf_ = active;  // nothing changes in the hierarchy yet
        return;
    }
    activeSelf_ = active;
    // Hooks see the new state, as they do after the change.
    engine_->PropagateActive(*this, active, true);
}

bool GameObject::IsPersistent() const {
    const Transform* t = &transform_;
    while (t->Parent()) t = t->Parent();
    return t->gameObject().persistent_;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner_ = this;
    components_.push_back(std::move(component));
    engine_->OnAttached(c);
}

bool GameObject::IsRemoved(const Component* c) { return !c->IsAlive(); }

}  // namespace engine
