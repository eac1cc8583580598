// Object lifecycle: hook order, activation, destruction, handles, hierarchy and scene switches.
#include "engine/core/Engine.h"

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/core/HookRecorder.h"

using namespace engine;
using enginetest::HookRecorder;
using enginetest::Journal;
using ::testing::ElementsAre;

namespace {

// Drives an Engine by hand, one Tick at a time, and checks in what order objects wake, update and
// die. HookRecorder components write lines such as "a.Start" into a Journal, and their onUpdate
// and onDestroy callbacks let a test destroy, create or load from inside a running hook. Tests
// clear the journal between phases so that a comparison covers one phase only. Ref handles show
// when an object is really gone, as raw pointers cannot. Later tests cover activation, transforms,
// lookup by name, templates, scene switches and scaled time.
constexpr float kStep = 1.f / 60.f;

// The name is captured by copy because the builder runs after this call has returned; the journal
// is captured by reference so that several recorders share one ordered list.
Template RecorderTemplate(Journal& j, const std::string& name) {
    return Template{name, [&j, name](GameObject& go) { go.AddComponent<HookRecorder>(j, name); }};
}

// Awake and OnEnable have run by the time Instantiate returns, so a caller can use the object at
// once. Start waits for the next Tick, where it comes just before the first Update.
TEST(EngineHooks, AwakeAndEnableInsideInstantiateStartBeforeFirstUpdate) {
    Engine e;
    Journal j;
    GameObject* go = e.Instantiate(RecorderTemplate(j, "a"));
    EXPECT_THAT(j.lines, ElementsAre("a.Awake", "a.OnEnable"));
    j.Clear();
    e.Tick(kStep);
    EXPECT_THAT(j.lines, ElementsAre("a.Start", "a.Update"));
    ASSERT_NE(go, nullptr);
}

TEST(EngineHooks, BuilderChildrenAwakeOnlyAfterTheWholeBuild) {
    Engine e;
    Journal j;
    bool childSeenDuringBuild = false;
    Template t{"root", [&](GameObject& root) {
                   // On a finished active object AddComponent wakes the component at once; inside
                   // a builder waking is held back until the builder returns.
                   root.AddComponent<HookRecorder>(j, "root");
                   // Nothing has woken while the template is still being built.
                   childSeenDuringBuild = !j.lines.empty();
                   GameObject* child = e.CreateGameObject("child", &root.transform());
                   child->AddComponent<HookRecorder>(j, "child");
               }};
    e.Instantiate(t);
    EXPECT_FALSE(childSeenDuringBuild);
    // Waking goes object by object from the parent down, so root is already enabled when child
    // gets its Awake.
    EXPECT_THAT(j.lines, ElementsAre("root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"));
}

TEST(EngineHooks, DestroyAtEndOfFrameChildrenFirstDisableThenDestroy) {
    Engine e;
    Journal j;
    GameObject* parent = e.Instantiate(RecorderTemplate(j, "p"));
    GameObject* child = e.Instantiate(RecorderTemplate(j, "c"), &parent->transform());
    e.Tick(kStep);
    j.Clear();
    Ref<GameObject> parentRef(parent), childRef(child);
    auto* rec = parent->GetComponent<HookRecorder>();
    // The component asks for its owner's destruction from inside its own callback. Because Destroy
    // only queues the request, the callback and its component stay alive until it returns.
    rec->onUpdate = [&] { e.Destroy(parent); };
    e.Tick(kStep);
    // Both still updated in the frame of the request; destruction came after.
    EXPECT_THAT(j.lines, ElementsAre("p.Update", "c.Update", "c.OnDisable", "c.OnDestroy", "p.OnDisable",
                                     "p.OnDestroy"));
    // The child had no request of its own; it goes with its parent.
    EXPECT_TRUE(parentRef.IsNone());
    EXPECT_TRUE(childRef.IsNone());
    EXPECT_EQ(e.ObjectCount(), 0u);
}

// Between Destroy and the end of the frame an object is in a middle state: the handle still
// resolves and the pointer is usable, but IsPendingDestroy() is true and Find passes over it.
TEST(EngineHooks, HandleReadsNoneOnlyOnceDestructionHasTakenEffect) {
    Engine e;
    GameObject* go = e.CreateGameObject("x");
    Ref<GameObject> ref(go);
    e.Destroy(go);
    EXPECT_TRUE(ref);  // still there until the end of the frame
    EXPECT_TRUE(go->IsPendingDestroy());
    EXPECT_EQ(e.Find("x"), nullptr);  // but no longer found
    e.Tick(kStep);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST(EngineHooks, DelayedDestroyWaitsForScaledTime) {
    Engine e;
    GameObject* go = e.CreateGameObject("x");
    Ref<GameObject> ref(go);
    e.Destroy(go, 0.5f);
    // 29 frames make about 0.483 s, just short of the delay; the time scale is left at its default
    // here.
    for (int i = 0; i < 29; ++i) e.Tick(kStep);
    EXPECT_TRUE(ref);
    e.Tick(kStep);  // 30 frames = 0.5 s
    EXPECT_FALSE(ref);
}

TEST(EngineHooks, DestroyDuringOnDestroyAndInstantiateDuringUpdateAreSafe) {
    Engine e;
    Journal j;
    GameObject* a = e.Instantiate(RecorderTemplate(j, "a"));
    GameObject* b = e.Instantiate(RecorderTemplate(j, "b"));
    e.Tick(kStep);
    // This request arrives while the end-of-frame destruction is already running. The order below
    // shows that b still goes in the same Tick rather than one frame later.
    a->GetComponent<HookRecorder>()->onDestroy = [&] { e.Destroy(b); };
    // Adds to the set of components while the update walk is going through it, so the walk must
    // cope with growth and leave the newcomer out until its Start.
    a->GetComponent<HookRecorder>()->onUpdate = [&] {
        e.Instantiate(RecorderTemplate(j, "n"));
        e.Destroy(a);
    };
    j.Clear();
    e.Tick(kStep);
    // The new object woke at once but does not update before its Start on the next frame.
    EXPECT_THAT(j.lines, ElementsAre("a.Update", "n.Awake", "n.OnEnable", "b.Update", "a.OnDisable", "a.OnDestroy",
                                     "b.OnDisable", "b.OnDestroy"));
    j.Clear();
    e.Tick(kStep);
    // Only n is left, and it gets Start and Update in the same frame.
    EXPECT_THAT(j.lines, ElementsAre("n.Start", "n.Update"));
}

// If freeing x shifted the later entries down under a walk that counts positions, b would slide
// into a's place and be skipped.
TEST(EngineHooks, ImmediateDestroyAndSceneLoadDuringUpdateSkipNoLaterUpdate) {
    // Both free earlier components while the update walk is past them; every later one still updates.
    for (bool viaSceneLoad : {false, true}) {
        SCOPED_TRACE(viaSceneLoad ? "LoadScene" : "DestroyImmediate");
        Engine e;
        Journal j;
        // An empty scene, so that loading it does nothing but free the objects that are not kept.
        e.scenes().Register("next", [](Engine&) {});
        GameObject* x = e.Instantiate(RecorderTemplate(j, "x"));
        GameObject* a = e.Instantiate(RecorderTemplate(j, "a"));
        GameObject* b = e.Instantiate(RecorderTemplate(j, "b"));
        GameObject* c = e.Instantiate(RecorderTemplate(j, "c"));
        // With a, b and c kept across loads, both variants free x alone and can share one expected
        // order.
        e.DontDestroyOnLoad(a);
        e.DontDestroyOnLoad(b);
        e.DontDestroyOnLoad(c);
        e.Tick(kStep);
        a->GetComponent<HookRecorder>()->onUpdate = [&] {
            if (viaSceneLoad)
                e.scenes().LoadScene("next");
            else
                e.DestroyImmediate(x);
        };
        j.Clear();
        e.Tick(kStep);
        // x's destroy hooks come before b.Update: both calls take effect inside a's Update rather
        // than at the end of the frame.
        EXPECT_THAT(j.lines, ElementsAre("x.Update", "a.Update", "x.OnDisable", "x.OnDestroy", "b.Update", "c.Update"));
        j.Clear();
        // x is freed by now, so running the same action again would pass a dangling pointer to
        // DestroyImmediate.
        a->GetComponent<HookRecorder>()->onUpdate = nullptr;
        e.Tick(kStep);
        EXPECT_THAT(j.lines, ElementsAre("a.Update", "b.Update", "c.Update"));
    }
}

TEST(EngineFrameHooks, HookRemovingItselfOrAnotherLeavesTheRestRunning) {
    Engine e;
    std::vector<std::string> ran;
    // The ids are known only once AddFrameHook returns, so the callbacks capture these variables
    // by reference and read them when they run.
    int first = 0, third = 0;
    first = e.AddFrameHook(FramePhase::Pointer, [&] {
        ran.push_back("first");
        e.RemoveFrameHook(first);
    });
    e.AddFrameHook(FramePhase::Pointer, [&] {
        ran.push_back("second");
        // Removes a hook whose turn is still to come, so it must not run even in this frame. On
        // the second Tick the same id is removed again, which has no effect on the others.
        e.RemoveFrameHook(third);
    });
    third = e.AddFrameHook(FramePhase::Pointer, [&] { ran.push_back("third"); });
    e.AddFrameHook(FramePhase::Pointer, [&] { ran.push_back("fourth"); });
    e.Tick(kStep);
    EXPECT_THAT(ran, ElementsAre("first", "second", "fourth"));
    ran.clear();
    e.Tick(kStep);
    EXPECT_THAT(ran, ElementsAre("second", "fourth"));
}

// Destroy hooks may change the very subtree that is being destroyed. Whatever belonged to it at
// the start, or is added under it meanwhile, has to be gone afterwards, with no second round of
// hooks.
TEST(EngineHooks, DestroyHooksThatMoveDestroyOrAddChildrenLeaveNoZombie) {
    Engine e;
    Journal j;
    GameObject* keep = e.CreateGameObject("keep");
    GameObject* parent = e.Instantiate(RecorderTemplate(j, "p"));
    GameObject* a = e.Instantiate(RecorderTemplate(j, "a"), &parent->transform());
    GameObject* b = e.Instantiate(RecorderTemplate(j, "b"), &parent->transform());
    GameObject* c = e.Instantiate(RecorderTemplate(j, "c"), &parent->transform());
    e.Tick(kStep);
    Ref<GameObject> ra(a), rb(b), rc(c), rp(parent), added;
    // a moves itself out of the dying subtree; b destroys its sibling c at once; p adds a child.
    a->GetComponent<HookRecorder>()->onDestroy = [&] { a->transform().SetParent(&keep->transform()); };
    // c is already due to die with its parent, so this direct call must not give it OnDisable and
    // OnDestroy twice.
    b->GetComponent<HookRecorder>()->onDestroy = [&] { e.DestroyImmediate(c); };
    parent->GetComponent<HookRecorder>()->onDestroy = [&] {
        added = e.CreateGameObject("late", &parent->transform());
    };
    j.Clear();
    e.DestroyImmediate(parent);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rp);
    EXPECT_FALSE(added);
    // keep outlives the others, so a leftover link to a would point at freed memory.
    EXPECT_EQ(keep->transform().ChildCount(), 0);
    EXPECT_EQ(e.ObjectCount(), 1u);
    // Every member got its hooks exactly once.
    for (const char* tag : {"a", "b", "c", "p"}) {
        EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), std::string(tag) + ".OnDestroy"), 1) << tag;
        EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), std::string(tag) + ".OnDisable"), 1) << tag;
    }
    e.Tick(kStep);  // nothing dangling for the next frame to trip over
}

TEST(EngineActive, DeactivationDisablesTheSubtreeAndReactivationEnablesIt) {
    Engine e;
    Journal j;
    GameObject* p = e.Instantiate(RecorderTemplate(j, "p"));
    GameObject* c = e.Instantiate(RecorderTemplate(j, "c"), &p->transform());
    e.Tick(kStep);
    j.Clear();
    p->SetActive(false);
    // Disabling runs from the parent down, the reverse of destruction, where children go first.
    EXPECT_THAT(j.lines, ElementsAre("p.OnDisable", "c.OnDisable"));
    // The child's own flag is untouched; only the state combined with its parents has changed.
    // That flag decides whether it comes back with the parent.
    EXPECT_TRUE(c->ActiveSelf());
    EXPECT_FALSE(c->ActiveInHierarchy());
    j.Clear();
    e.Tick(kStep);
    EXPECT_TRUE(j.lines.empty());  // no updates while inactive
    c->SetActive(false);            // inside an inactive parent: no hooks
    p->SetActive(true);
    // c stays silent because its own flag was cleared while the parent was inactive.
    EXPECT_THAT(j.lines, ElementsAre("p.OnEnable"));
    j.Clear();
    c->SetActive(true);
    EXPECT_THAT(j.lines, ElementsAre("c.OnEnable"));
}

// Adding a component to an inactive object runs no hooks, not even Awake; the first activation
// supplies both.
TEST(EngineActive, ComponentOnInactiveObjectWakesWhenFirstActivated) {
    Engine e;
    Journal j;
    GameObject* go = e.CreateGameObject("x");
    go->SetActive(false);
    go->AddComponent<HookRecorder>(j, "x");
    EXPECT_TRUE(j.lines.empty());
    go->SetActive(true);
    EXPECT_THAT(j.lines, ElementsAre("x.Awake", "x.OnEnable"));
}

TEST(EngineActive, DisabledComponentWaitsForStartUntilEnabled) {
    Engine e;
    Journal j;
    GameObject* go = e.CreateGameObject("x");
    auto* rec = go->AddComponent<HookRecorder>(j, "x");
    // The component woke as soon as it was added, so disabling it gives OnDisable before any
    // Start. Start is then kept back, not dropped, and runs in the first frame after it is enabled
    // again.
    rec->SetEnabled(false);
    e.Tick(kStep);
    EXPECT_THAT(j.lines, ElementsAre("x.Awake", "x.OnEnable", "x.OnDisable"));
    j.Clear();
    rec->SetEnabled(true);
    e.Tick(kStep);
    EXPECT_THAT(j.lines, ElementsAre("x.OnEnable", "x.Start", "x.Update"));
}

TEST(EngineHierarchy, SetParentKeepsWorldPositionOrLocalValues) {
    Engine e;
    GameObject* parent = e.CreateGameObject("parent");
    parent->transform().SetLocalPosition({10.f, 0.f});
    parent->transform().SetLocalScale({2.f, 2.f, 1.f});
    GameObject* child = e.CreateGameObject("child");
    child->transform().SetLocalPosition({4.f, 2.f});

    // With true, the world pose stays and the local values are recomputed: x becomes (4 - 10) / 2
    // = -3 and the scale 1 / 2 = 0.5.
    child->transform().SetParent(&parent->transform(), true);
    EXPECT_FLOAT_EQ(child->transform().Position().x, 4.f);
    EXPECT_FLOAT_EQ(child->transform().Position().y, 2.f);
    EXPECT_FLOAT_EQ(child->transform().LocalPosition().x, -3.f);
    EXPECT_FLOAT_EQ(child->transform().LocalScale().x, 0.5f);

    // Detaching with the world pose kept restores the local values (4, 2) and scale 1, which the
    // next call starts from.
    child->transform().SetParent(nullptr, true);
    child->transform().SetParent(&parent->transform(), false);
    // With false, the local values stay and the world pose moves: x is 10 + 2 * 4 = 18 and y is 0
    // + 2 * 2 = 4.
    EXPECT_FLOAT_EQ(child->transform().Position().x, 10.f + 2.f * 4.f);
    EXPECT_FLOAT_EQ(child->transform().Position().y, 4.f);
}

TEST(EngineHierarchy, RotationTakesPartInWorldPositionAndRoundTrips) {
    Engine e;
    GameObject* parent = e.CreateGameObject("parent");
    // A quarter turn about z takes the child's local (1, 0) to world (0, 1), so positive angles
    // turn counterclockwise. The checks allow 1e-5 because the sine and cosine of 90 degrees are
    // not exact in float.
    parent->transform().SetLocalEulerAngles({0.f, 0.f, 90.f});
    GameObject* child = e.CreateGameObject("child", &parent->transform());
    child->transform().SetLocalPosition({1.f, 0.f});
    Vec3 w = child->transform().Position();
    EXPECT_NEAR(w.x, 0.f, 1e-5);
    EXPECT_NEAR(w.y, 1.f, 1e-5);
    Vec3 back = parent->transform().InverseTransformPoint(w);
    EXPECT_NEAR(back.x, 1.f, 1e-5);
    EXPECT_NEAR(back.y, 0.f, 1e-5);
}

TEST(EngineHierarchy, ChildrenKeepOrderAndParentingUnderOwnChildIsRefused) {
    Engine e;
    LogCapture log;
    GameObject* p = e.CreateGameObject("p");
    GameObject* a = e.CreateGameObject("a", &p->transform());
    GameObject* b = e.CreateGameObject("b", &p->transform());
    GameObject* c = e.CreateGameObject("c", &b->transform());
    EXPECT_EQ(p->transform().GetChild(0), &a->transform());
    b->transform().SetAsFirstSibling();
    EXPECT_EQ(p->transform().GetChild(0), &b->transform());
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
    // A slash in the name steps down one level, so this finds c under b, not a direct child called
    // "b/c".
    EXPECT_EQ(p->transform().Find("b/c"), &c->transform());
    // c sits below p through b, so this would close the loop p, b, c, p and a walk towards the
    // root would not end. The call is refused with an error and p stays a root.
    p->transform().SetParent(&c->transform());
    EXPECT_TRUE(log.ContainsError("under its own child"));
    EXPECT_EQ(p->transform().Parent(), nullptr);
}

TEST(EngineFind, FindsActiveObjectsByNameInHierarchyOrder) {
    Engine e;
    GameObject* first = e.CreateGameObject("item");
    GameObject* hidden = e.CreateGameObject("hidden");
    hidden->SetActive(false);
    // Active by its own flag but inactive through its parent, so it counts only when inactive
    // objects are asked for: 2 without the flag, 3 with it.
    e.CreateGameObject("item", &hidden->transform());
    e.CreateGameObject("item");
    EXPECT_EQ(e.Find("item"), first);
    EXPECT_EQ(e.Find("hidden"), nullptr);
    EXPECT_EQ(e.FindAll("item").size(), 2u);
    EXPECT_EQ(e.FindAll("item", true).size(), 3u);
}

TEST(EngineTemplates, UnknownTemplatePathLogsAndReturnsNothing) {
    Engine e;
    LogCapture log;
    EXPECT_EQ(e.Instantiate(std::string("Popup/Nope")), nullptr);
    EXPECT_TRUE(log.ContainsError("Popup/Nope"));
    // A template without a builder is valid and gives a plain object. Its name comes from the
    // template, not from the path it is registered under.
    e.RegisterTemplate("Popup/Yes", Template{"PopupYes", nullptr});
    GameObject* go = e.Instantiate(std::string("Popup/Yes"));
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->Name(), "PopupYes");
}

TEST(EngineScenes, AsyncLoadCompletesOnALaterFrameAndKeepsPersistentObjects) {
    Engine e;
    Journal j;
    e.scenes().Register("one", [&](Engine& en) { en.Instantiate(RecorderTemplate(j, "one")); });
    e.scenes().Register("two", [&](Engine& en) { en.Instantiate(RecorderTemplate(j, "two")); });
    ASSERT_TRUE(e.scenes().LoadScene("one"));
    GameObject* keeper = e.CreateGameObject("keeper");
    GameObject* keeperChild = e.CreateGameObject("keeperChild", &keeper->transform());
    // Only root objects are kept across loads, so marking a child keeps its whole tree; the check
    // on keeper below relies on that.
    e.DontDestroyOnLoad(keeperChild);  // marks the root
    Ref<GameObject> one(e.Find("one"));
    e.Tick(kStep);

    auto op = e.scenes().LoadSceneAsync("two");
    // Fatal, because the operation is used right after; an unknown scene name gives null, as the
    // next test shows.
    ASSERT_TRUE(op);
    int completions = 0;
    op->OnCompleted([&](AsyncOperation&) { ++completions; });
    // Nothing has been unloaded yet either: scene one stays usable until the next Tick, which does
    // the switch and then reports completion once.
    EXPECT_FALSE(op->IsDone());
    EXPECT_TRUE(one);
    e.Tick(kStep);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(one);
    EXPECT_NE(e.Find("two"), nullptr);
    EXPECT_EQ(e.Find("keeper"), keeper);
    EXPECT_EQ(e.scenes().ActiveScene(), "two");
}

TEST(EngineScenes, UnknownSceneIsAnError) {
    Engine e;
    LogCapture log;
    EXPECT_EQ(e.scenes().LoadSceneAsync("nowhere"), nullptr);
    EXPECT_TRUE(log.ContainsError("nowhere"));
}

TEST(EngineTime, TimeScaleScalesDeltaButNotUnscaledAndFixedStepsAccumulate) {
    Engine e;
    // Counts fixed steps alone, so the result depends on how scaled time is divided up and not on
    // the number of frames.
    struct Fixed : Component {
        int n = 0;
        void FixedUpdate() override { ++n; }
    };
    GameObject* go = e.CreateGameObject("f");
    auto* f = go->AddComponent<Fixed>();
    e.time().timeScale = 0.5f;
    for (int i = 0; i < 60; ++i) e.Tick(kStep);
    // 60 frames of 1/60 s are 1 s of real time and, at scale 0.5, 0.5 s of game time. The
    // tolerance covers rounding summed over the frames.
    EXPECT_NEAR(e.time().time, 0.5, 1e-4);
    EXPECT_NEAR(e.time().unscaledTime, 1.0, 1e-4);
    // 0.5 s of scaled time at 0.02 s per fixed step; the first frame runs Start, not FixedUpdate.
    EXPECT_NEAR(f->n, 25, 1);
}

}  // namespace
