// The engine: owns every scene object, runs the frame in its fixed order and holds the subsystems.
// One engine runs at a time; Engine::Current() is the single-instance holder the static helpers use.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/platform/PointerState.h"
#include "engine/render/Screen.h"

namespace engine {

class TweenManager;

// Where platform and UI code plug into the frame.
enum class FramePhase { Input, Pointer, Render };

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* CurrentOrNull();
    static Engine& Current();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    SceneManager& scenes() { return scenes_; }
    RoutineScheduler& routines() { return routines_; }
    TweenManager& tweens() { return *tweens_; }
    // Written by the platform in the input step, read by pointer routing.
    PointerState& pointer() { return pointer_; }
    // The logical screen every layer reads: the camera's view, the root canvases' size, the backend's
    // mapping. The platform decides it from the output's shape once per resize; until then (headless
    // runs, the browser's fixed canvas) it is the safe area alone. A change tells every live component
    // (Component::OnScreenChanged), in creation order, before SetScreen returns.
    const Screen& screen() const { return screen_; }
    void SetScreen(const Screen& screen);

    // A bare object with no components, active, at the end of parent's children (or of the roots).
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // Builds the template under parent; Awake and OnEnable of its components have run when it returns.
    GameObject* Instantiate(const Template& tmpl, Transform* parent = nullptr);
    // By registered path; an unknown path logs an error and returns nullptr.
    GameObject* Instantiate(const std::string& templatePath, Transform* parent = nullptr);
    void RegisterTemplate(const std::string& path, Template tmpl);
    bool HasTemplate(const std::string& path) const { return templates_.count(path) != 0; }
    const Template* FindTemplate(const std::string& path) const;
    // Every registered path, in name order (for checks that walk all of a game's templates).
    std::vector<std::string> TemplatePaths() const;

    // Takes effect at the end of the frame, or once delay seconds of scaled time have passed.
    void Destroy(GameObject* object, float delay = 0.f);
    void Destroy(Component* component, float delay = 0.f);
    // Runs the whole destruction now (hooks included). For scene unloads and tests.
    void DestroyImmediate(GameObject* object);
    void DontDestroyOnLoad(GameObject* object);

    // The first active object of that name, roots and children in hierarchy order.
    GameObject* Find(std::string_view name) const;
    std::vector<GameObject*> FindAll(std::string_view name, bool includeInactive = false) const;
    const std::vector<Transform*>& Roots() const { return roots_; }
    size_t ObjectCount() const { return objects_.size(); }

    // One frame of `dt` real seconds (the time scale makes the scaled step).
    void Tick(float dt);
    int AddFrameHook(FramePhase phase, std::function<void()> hook);
    // Whether each frame moves the global local clock by its real step (on by default).
    void SetAdvancesClock(bool on) { advancesClock_ = on; }
    void RemoveFrameHook(int id);

    // Destroys every object that is not persistent, at once; the scene manager calls it.
    void DestroySceneObjects();

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    void OnAttached(Component* c);
    void Awaken(Component* c);
    void EnableHook(Component* c);
    void DisableHook(Component* c, bool deactivating);
    void PropagateActive(GameObject& go, bool active, bool changed);
    void SetComponentEnabled(Component* c, bool enabled);
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void ProcessDestroys();
    void RunStarts();
    void RunHooks(FramePhase phase);
    void CompactBehaviours();
    void ForgetBehaviour(Component* c);
    void FinishBuild();
    static void CollectPostOrder(GameObject& go, std::vector<GameObject*>& out);

    Time time_;
    PointerState pointer_;
    Screen screen_;
    SceneManager scenes_;
    RoutineScheduler routines_;
    std::unique_ptr<TweenManager> tweens_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<Component*> behaviours_;      // every live component in creation order; null once dead
    bool behavioursDirty_ = false;
    int walkingBehaviours_ = 0;  // > 0 while a frame step walks behaviours_ by index; compaction waits
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Component*> deferredAwake_;  // attached while a template was being built
    int building_ = 0;

    struct PendingDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        double at = 0.0;
    };
    std::vector<PendingDestroy> destroyQueue_;
    std::vector<PendingDestroy> delayedDestroys_;

    std::map<std::string, Template> templates_;
    struct Hook {
        int id;
        FramePhase phase;
        std::function<void()> fn;
    };
    std::vector<Hook> hooks_;
    int runningHooks_ = 0;  // > 0 while RunHooks walks hooks_; removals only clear the hook until it ends
    int nextHookId_ = 1;
    double fixedAccumulator_ = 0.0;
    bool advancesClock_ = true;
    Engine* previous_ = nullptr;
};

}  // namespace engine
