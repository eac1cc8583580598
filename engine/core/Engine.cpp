// The frame loop and object lifecycle: creation, hooks, activation, destruction and scene switches.
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {
// Runs one frame at a time and carries components through their hooks, from attachment to
// destruction. A component goes through EnableHook for Awake and OnEnable, waits in pendingStart_
// for RunStarts, and only then takes part in the update walks of Tick. Destroy merely queues;
// ProcessDestroys empties the queues as the last step of the frame. The walks go over behaviours_
// by index, so a dead component leaves a null slot that CompactBehaviours closes once no walk is
// running. g_current names the engine that Current() hands out, and both the constructor and Tick
// replace it.
Engine* g_current = nullptr;
}

Engine::Engine() : scenes_(*this), routines_(time_), tweens_(std::make_unique<TweenManager>()) {
    previous_ = g_current;
    // Destruction puts previous_ back, so engines whose lifetimes overlap have to be destroyed in
    // the reverse order of their creation.
    g_current = this;
}

Engine::~Engine() {
    tweens_->KillAll();
    routines_.StopAll();
    // Tear down without hooks: the game is gone, nothing may run against a half-destroyed world.
    for (auto& o : objects_) {
        // Everything is marked dead before clear() frees the first object, so the order of freeing
        // does not decide what counts as alive.
        for (auto& c : o->components_) c->MarkDead();
        o->MarkDead();
    }
    objects_.clear();
    g_current = previous_;
}

Engine* Engine::CurrentOrNull() { return g_current; }

Engine& Engine::Current() {
    assert(g_current && "no engine is running");
    return *g_current;
}

GameObject* Engine::CreateGameObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* go = owned.get();
    // Invariant: objects_[storageIndex_] is this object. DestroyNow relies on it to remove an
    // object without searching.
    go->storageIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    if (parent) {
        go->transform_.parent_ = parent;
        parent->children_.push_back(&go->transform_);
    } else {
        roots_.push_back(&go->transform_);
    }
    return go;
}

GameObject* Engine::Instantiate(const Template& tmpl, Transform* parent) {
    GameObject* go = CreateGameObject(tmpl.name, parent);
    // A counter, because builders may instantiate other templates. With one nested call it goes 0,
    // 1, 2, 1, 0, and only the outermost call runs FinishBuild, so components attached by either
    // builder wait until the whole tree stands.
    ++building_;
    if (tmpl.build) tmpl.build(*go);
    --building_;
    if (building_ == 0) FinishBuild();
    return go;
}

GameObject* Engine::Instantiate(const std::string& templatePath, Transform* parent) {
    const Template* t = FindTemplate(templatePath);
    if (!t) {
        Log::Error("Template not found: '" + templatePath + "'");
        return nullptr;
    }
    Template copy = *t;  // the builder may register templates and invalidate the map entry
    return Instantiate(copy, parent);
}

// Registering a path a second time replaces its template; objects already built from the old one
// are not touched.
void Engine::RegisterTemplate(const std::string& path, Template tmpl) { templates_[path] = std::move(tmpl); }

const Template* Engine::FindTemplate(const std::string& path) const {
    auto it = templates_.find(path);
    return it == templates_.end() ? nullptr : &it->second;
}

std::vector<std::string> Engine::TemplatePaths() const {
    std::vector<std::string> paths;
    paths.reserve(templates_.size());
    for (const auto& [path, tmpl] : templates_) paths.push_back(path);
    return paths;
}

void Engine::FinishBuild() {
    // Hooks may instantiate more; take the list first and loop until it stays empty.
    while (!deferredAwake_.empty()) {
        auto list = std::move(deferredAwake_);
        deferredAwake_.clear();
        for (Component* c : list) {
            if (!c->IsAlive() || c->destroying_) continue;
            // A component on an inactive object leaves the list without any hook. Its Awake comes
            // later, when PropagateActive reaches it on activation.
            if (c->owner_->ActiveInHierarchy()) EnableHook(c);
        }
    }
}

void Engine::OnAttached(Component* c) {
    // Remembers the slot so that ForgetBehaviour can clear it directly. CompactBehaviours must
    // update the index whenever it moves a component.
    c->behaviourIndex_ = behaviours_.size();
    behaviours_.push_back(c);
    if (building_ > 0) {
        deferredAwake_.push_back(c);
        return;
    }
    if (c->owner_->ActiveInHierarchy()) EnableHook(c);
}

void Engine::Awaken(Component* c) {
    if (c->awoken_) return;
    // Set before the call, so an Awake that switches its own object off and on does not run a
    // second time.
    c->awoken_ = true;
    c->Awake();
}

void Engine::EnableHook(Component* c) {
    // Awake comes before the enabled_ test, so a disabled component on an active object is still
    // awakened; it just gets no OnEnable or Start.
    Awaken(c);
    // Awake may have switched the object off or destroyed it.
    if (!c->IsAlive() || c->destroying_ || !c->enabled_ || c->enabledHookState_) return;
    if (!c->owner_->ActiveInHierarchy()) return;
    // True from just before OnEnable until just before OnDisable, which keeps the two paired even
    // when a hook toggles the component again.
    c->enabledHookState_ = true;
    // startQueued_ prevents a second entry when a component is switched off and on again before
    // RunStarts gets to it.
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        pendingStart_.emplace_back(c);
    }
    c->OnEnable();
}

void Engine::DisableHook(Component* c, bool deactivating) {
    // Comes before the early return, so routines of a component that was already disabled stop as
    // well when its object goes inactive or is destroyed. Disabling only the component passes
    // false and leaves its routines running.
    if (deactivating) routines_.StopAllOf(c);
    if (!c->enabledHookState_) return;
    c->enabledHookState_ = false;
    c->OnDisable();
}

void Engine::SetComponentEnabled(Component* c, bool enabled) {
    if (c->enabled_ == enabled) return;
    c->enabled_ = enabled;
    // Under an inactive object only the flag changes; EnableHook reads it when the object is
    // activated.
    if (!c->owner_->ActiveInHierarchy() || c->destroying_) return;
    if (enabled)
        EnableHook(c);
    else
        DisableHook(c, false);
}

// changed is true only for the object whose own flag was just set. That object must be processed
// even though activeSelf_ is now false, while a child with activeSelf_ false has no change to pass
// on.
void Engine::PropagateActive(GameObject& go, bool active, bool changed) {
    // Children that are off by themselves stay as they were.
    if (!changed && !go.activeSelf_) return;
    auto& comps = go.components_;
    // By index with the size read again each time, because a hook may add components to this
    // object.
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!c->IsAlive() || c->destroying_) continue;
        if (active)
            EnableHook(c);
        else
            DisableHook(c, true);
        // The nested SetActive has already propagated the newer state, so going on would spread
        // the outdated one.
        if (go.ActiveInHierarchy() != active) return;  // a hook flipped it back
    }
    auto children = go.transform_.children_;  // hooks may reparent
    for (Transform* t : children)
        if (t->parent_ == &go.transform_) PropagateActive(t->gameObject(), active, false);
}

void Engine::Destroy(GameObject* object, float delay) {
    if (!object || !object->IsAlive() || object->pendingDestroy_) return;
    if (delay > 0.f) {
        // The deadline is in scaled time: a delay of 2 requested at time 10 falls due at 12, and a
        // time scale of 0 holds it back. pendingDestroy_ stays false, so an undelayed Destroy can
        // still come first.
        delayedDestroys_.push_back({Ref<GameObject>(object), {}, time_.time + delay});
        return;
    }
    object->pendingDestroy_ = true;
    destroyQueue_.push_back({Ref<GameObject>(object), {}, 0.0});
}

void Engine::Destroy(Component* component, float delay) {
    if (!component || !component->IsAlive() || component->destroying_) return;
    if (delay > 0.f) {
        delayedDestroys_.push_back({{}, Ref<Component>(component), time_.time + delay});
        return;
    }
    destroyQueue_.push_back({{}, Ref<Component>(component), 0.0});
}

void Engine::DestroyImmediate(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    DestroyNow(object);
    CompactBehaviours();
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    Transform* root = object->transform_.Root();
    if (root != &object->transform_)
        Log::Warning("DontDestroyOnLoad works on root objects; marking the root of '" + object->name_ + "'");
    root->gameObject().persistent_ = true;
}

// Children precede their parent: A with children B and D, where B holds C, gives C, B, D, A.
void Engine::CollectPostOrder(GameObject& go, std::vector<GameObject*>& out) {
    for (Transform* t : go.transform_.children_) CollectPostOrder(t->gameObject(), out);
    out.push_back(&go);
}

void Engine::DestroyNow(GameObject* go) {
    // An object already on its way out is finished by the call that began it; hooks that destroy it
    // again (or destroy a sibling at once) must not free it under that call.
    if (!go->IsAlive() || go->dying_) return;
    std::vector<GameObject*> collected;
    CollectPostOrder(*go, collected);
    std::vector<Ref<GameObject>> order(collected.begin(), collected.end());
    // The whole subtree is marked before the first hook runs, so a hook that destroys any member
    // again returns at the checks in Destroy and DestroyNow.
    for (GameObject* o : collected) o->pendingDestroy_ = o->dying_ = true;
    // Children first; on each object OnDisable of every component, then OnDestroy. Handles, because a
    // hook may free objects that are not part of this subtree.
    for (auto& ref : order) {
        for (size_t i = 0; ref && i < ref->components_.size(); ++i) {
            Component* c = ref->components_[i].get();
            if (!c->IsAlive()) continue;
            // Set before OnDisable, so EnableHook turns the component away if a hook tries to
            // switch it back on.
            c->destroying_ = true;
            DisableHook(c, true);
        }
        for (size_t i = 0; ref && i < ref->components_.size(); ++i) {
            Component* c = ref->components_[i].get();
            if (!c->IsAlive()) continue;
            // OnDisable hooks may have started routines since DisableHook stopped them, so they
            // are stopped once more.
            routines_.StopAllOf(c);
            // OnDestroy pairs with Awake: a component that never awoke gets neither.
            if (c->awoken_) c->OnDestroy();
        }
    }
    // What dies is the subtree as it was when destruction began, wherever its hooks moved its members, plus
    // anything they attached below a dying object meanwhile (those get no hooks: they never lived).
    std::vector<GameObject*> doomed;
    for (auto& ref : order)
        if (GameObject* o = ref.Get()) doomed.push_back(o);
    // The list grows during the loop, so children of newly added objects are examined too, however
    // deep they are.
    for (size_t i = 0; i < doomed.size(); ++i)
        for (Transform* t : doomed[i]->transform_.children_)
            if (!t->gameObject().dying_) {
                t->gameObject().dying_ = t->gameObject().pendingDestroy_ = true;
                doomed.push_back(&t->gameObject());
            }
    for (GameObject* o : doomed) {
        Transform* parent = o->transform_.parent_;
        // Only members whose parent survives, or that are roots, are unhooked from the outside.
        // Links between two doomed objects are dropped just before each is freed.
        if (!parent || !parent->gameObject().dying_) o->transform_.DetachFromParent();
    }
    for (GameObject* o : doomed) {
        for (auto& c : o->components_) {
            ForgetBehaviour(c.get());
            c->MarkDead();
        }
        o->MarkDead();
    }
    for (GameObject* o : doomed) {
        size_t idx = o->storageIndex_;
        if (idx >= objects_.size() || objects_[idx].get() != o) continue;
        // Fills the gap with the last object: removing slot 1 of 5 moves the object from slot 4 to
        // slot 1 and sets its storageIndex_ to 1. The order of objects_ therefore carries no
        // meaning.
        if (idx != objects_.size() - 1) {
            std::swap(objects_[idx], objects_.back());
            objects_[idx]->storageIndex_ = idx;
        }
        // The object leaves storage before it is freed, so its destructor sees a consistent engine.
        std::unique_ptr<GameObject> dying = std::move(objects_.back());
        objects_.pop_back();
        // These links may point to members freed earlier in this loop, so they are cleared before
        // the destructor runs.
        dying->transform_.children_.clear();
        dying->transform_.parent_ = nullptr;
    }
}

void Engine::DestroyComponentNow(Component* c) {
    if (!c->IsAlive()) return;
    c->destroying_ = true;
    DisableHook(c, true);
    if (c->awoken_) c->OnDestroy();
    ForgetBehaviour(c);
    c->MarkDead();
    auto& comps = c->owner_->components_;
    // Erasing the owning pointer frees the component, so c must not be used after this.
    comps.erase(std::remove_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; }), comps.end());
}

void Engine::ProcessDestroys() {
    for (size_t i = 0; i < delayedDestroys_.size();) {
        // The small tolerance absorbs rounding in the summed time: an entry due at 2.0 is taken at
        // 1.9999995 rather than a frame later.
        if (time_.time + 1e-6 >= delayedDestroys_[i].at) {
            auto d = delayedDestroys_[i];
            // The next entry slides into slot i, so i advances only when nothing was erased.
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
            if (GameObject* g = d.object.Get()) {
                if (!g->pendingDestroy_) {
                    g->pendingDestroy_ = true;
                    destroyQueue_.push_back(d);
                }
            } else if (d.component) {
                destroyQueue_.push_back(d);
            }
        } else {
            ++i;
        }
    }
    // Hooks may destroy more; drain until quiet.
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        // A moved-from vector has no guaranteed content; clearing makes it surely empty before
        // hooks add to it.
        destroyQueue_.clear();
        for (auto& d : queue) {
            if (GameObject* g = d.object.Get())
                DestroyNow(g);
            else if (Component* c = d.component.Get())
                DestroyComponentNow(c);
        }
    }
    CompactBehaviours();
}

// Closes the gaps and keeps the order: A, null, C becomes A, C, and the behaviourIndex_ of C
// changes from 2 to 1.
void Engine::CompactBehaviours() {
    // Compacting under an index walk would shift the next components past it and skip their hooks.
    if (!behavioursDirty_ || walkingBehaviours_ > 0) return;
    behavioursDirty_ = false;
    size_t out = 0;
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        if (!behaviours_[i]) continue;
        behaviours_[i]->behaviourIndex_ = out;
        behaviours_[out++] = behaviours_[i];
    }
    behaviours_.resize(out);
}

void Engine::ForgetBehaviour(Component* c) {
    if (c->behaviourIndex_ < behaviours_.size() && behaviours_[c->behaviourIndex_] == c)
        behaviours_[c->behaviourIndex_] = nullptr;
    behavioursDirty_ = true;
}

void Engine::RunStarts() {
    // Components that a Start enables go into the fresh queue and start in the next frame.
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& ref : pending) {
        Component* c = ref.Get();
        if (!c) continue;
        // Cleared before the checks below, otherwise a component skipped for being disabled could
        // never be queued again.
        c->startQueued_ = false;
        if (c->started_) continue;
        // Disabled since it was queued: OnEnable will queue it again.
        if (!c->enabledHookState_ || c->destroying_) continue;
        c->started_ = true;
        c->Start();
    }
}

void Engine::RunHooks(FramePhase phase) {
    ++runningHooks_;
    for (size_t i = 0; i < hooks_.size(); ++i) {
        if (hooks_[i].phase != phase || !hooks_[i].fn) continue;
        auto fn = hooks_[i].fn;  // the hook may remove itself
        fn();
    }
    // Only the outermost walk erases, since a hook may lead to another RunHooks over the same
    // list.
    if (--runningHooks_ == 0)
        hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](const Hook& h) { return !h.fn; }), hooks_.end());
}

int Engine::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    int id = nextHookId_++;
    hooks_.push_back({id, phase, std::move(hook)});
    return id;
}

void Engine::RemoveFrameHook(int id) {
    if (runningHooks_ > 0) {
        // Erasing under the walk would shift the next hook past it; the walk drops cleared hooks when done.
        for (Hook& h : hooks_)
            if (h.id == id) h.fn = nullptr;
        return;
    }
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; }),
                 hooks_.end());
}

void Engine::Tick(float dt) {
    Engine* outer = g_current;
    g_current = this;
    // A long stall is cut short: with a maximum of 0.1, a dt of 5 counts as 0.1. A negative dt
    // counts as 0.
    float real = std::clamp(dt, 0.f, time_.maximumDeltaTime);
    time_.frameCount += 1;
    time_.unscaledDeltaTime = real;
    time_.deltaTime = real * time_.timeScale;
    time_.unscaledTime += real;
    time_.time += time_.deltaTime;
    // The local clock follows real time between explicit sets.
    if (advancesClock_) LocalClock::Global().Advance(real);

    RunHooks(FramePhase::Input);
    scenes_.CompletePending(time_.frameCount);
    // After the scene switch, so components it has enabled can start now and get their first
    // Update in this same frame.
    RunStarts();
    RunHooks(FramePhase::Pointer);

    ++walkingBehaviours_;
    fixedAccumulator_ += time_.deltaTime;
    const double fixedStep = time_.fixedDeltaTime;
    time_.inFixedStep = true;
    // Runs as many whole steps as fit and carries the rest over: a step of 0.02 and a frame of
    // 0.05 give two steps and leave 0.01. The tolerance keeps rounding from delaying a step that
    // is due.
    while (fixedStep > 0.0 && fixedAccumulator_ + 1e-7 >= fixedStep) {
        fixedAccumulator_ -= fixedStep;
        time_.fixedTime += fixedStep;
        for (size_t i = 0; i < behaviours_.size(); ++i) {
            Component* c = behaviours_[i];
            if (c && c->started_ && c->enabledHookState_) c->FixedUpdate();
        }
    }
    time_.inFixedStep = false;

    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Component* c = behaviours_[i];
        // A component attached during the walk is reached at the end of the list but skipped, as
        // its Start has not run.
        if (c && c->started_ && c->enabledHookState_) c->Update();
    }
    // A separate walk, so each LateUpdate sees the results of all the Update calls of this frame.
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Component* c = behaviours_[i];
        if (c && c->started_ && c->enabledHookState_) c->LateUpdate();
    }
    --walkingBehaviours_;
    routines_.Tick();
    tweens_->Update(time_.deltaTime, time_.unscaledDeltaTime);
    RunHooks(FramePhase::Render);
    routines_.TickEndOfFrame();
    // Last, so objects destroyed during the frame still exist for the render hooks and
    // end-of-frame routines.
    ProcessDestroys();
    g_current = outer ? outer : this;
}

void Engine::SetScreen(const Screen& screen) {
    if (screen == screen_) return;
    const Screen previous = screen_;
    // Stored before the walk, so hooks read the new screen from the engine and get the old one as
    // their argument.
    screen_ = screen;
    // By index: a hook may add components (they are made for the new screen already) or destroy some.
    ++walkingBehaviours_;
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Component* c = behaviours_[i];
        // Only liveness counts here, so disabled components and those not yet awake are told as
        // well.
        if (c && c->IsAlive()) c->OnScreenChanged(previous);
    }
    --walkingBehaviours_;
}

void Engine::DestroySceneObjects() {
    std::vector<GameObject*> doomed;
    // Only the flag of a root is read, which is why DontDestroyOnLoad marks the root. The roots
    // are collected first because DestroyNow detaches them while it works.
    for (Transform* t : roots_)
        if (!t->gameObject().persistent_) doomed.push_back(&t->gameObject());
    std::vector<Ref<GameObject>> refs(doomed.begin(), doomed.end());
    for (auto& r : refs)
        if (GameObject* g = r.Get()) DestroyNow(g);
    CompactBehaviours();
}

GameObject* Engine::Find(std::string_view name) const {
    GameObject* found = nullptr;
    for (size_t i = 0; i < roots_.size() && !found; ++i) {
        roots_[i]->gameObject().VisitSubtree(false, [&](GameObject& go) {
            // Returning false ends the walk at the first match, and the loop condition then skips
            // the remaining roots.
            if (go.name_ == name && !go.pendingDestroy_) found = &go;
            return found == nullptr;
        });
    }
    return found;
}

std::vector<GameObject*> Engine::FindAll(std::string_view name, bool includeInactive) const {
    std::vector<GameObject*> out;
    for (size_t i = 0; i < roots_.size(); ++i) {
        roots_[i]->gameObject().VisitSubtree(includeInactive, [&](GameObject& go) {
            if (go.name_ == name && !go.pendingDestroy_) out.push_back(&go);
            return true;
        });
    }
    return out;
}

}  // namespace engine
