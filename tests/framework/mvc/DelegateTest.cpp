// Callback identity: the same (object, method) pair is equal wherever it is made; lambdas are equal only
// to their copies; a member callback of a destroyed engine object is never called.
#include "framework/mvc/Delegate.h"

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace KLOFramework::MVC {
namespace {

struct Target {
    int hits = 0;
    void Hit(int n) { hits += n; }
    void Other(int n) { hits -= n; }
    void Peek(int) const {}
};

struct Derived : Target {};

void FreeA(int) {}
void FreeB(int) {}

TEST(DelegateTest, IdentityTable) {
    Target t1, t2;
    Derived d;
    auto lambda = [](int) {};
    Delegate<int> fromLambda(lambda);
    struct Row {
        const char* what;
        Delegate<int> a, b;
        bool equal;
    };
    const Row rows[] = {
        {"same object and method", {&t1, &Target::Hit}, {&t1, &Target::Hit}, true},
        {"other object", {&t1, &Target::Hit}, {&t2, &Target::Hit}, false},
        {"other method", {&t1, &Target::Hit}, {&t1, &Target::Other}, false},
        {"const method", {&t1, &Target::Peek}, {&t1, &Target::Peek}, true},
        {"inherited method through the derived object", {&d, &Target::Hit}, {&d, &Target::Hit}, true},
        {"same free function", {&FreeA}, {&FreeA}, true},
        {"other free function", {&FreeA}, {&FreeB}, false},
        {"a lambda and its copy", fromLambda, fromLambda, true},
        {"two delegates of one lambda", Delegate<int>(lambda), Delegate<int>(lambda), false},
        {"empty and empty", {}, {}, true},
        {"empty and a method", {}, {&t1, &Target::Hit}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.a == row.b, row.equal);
    }
}

TEST(DelegateTest, CallsTheBoundMethod) {
    Target t;
    Delegate<int> hit(&t, &Target::Hit);
    hit(3);
    hit(4);
    EXPECT_EQ(t.hits, 7);
    Delegate<int> empty;
    empty(1);  // an empty delegate does nothing
    EXPECT_FALSE(empty);
}

class Probe : public engine::Component {
public:
    int* calls = nullptr;
    void Ping(int) { ++*calls; }
};

TEST(DelegateTest, NoCallAfterTheEngineObjectIsDestroyed) {
    engine::Engine e;
    int calls = 0;
    engine::GameObject* go = e.CreateGameObject("probe");
    auto* probe = go->AddComponent<Probe>();
    probe->calls = &calls;
    Delegate<int> ping(probe, &Probe::Ping);
    // A lambda registered on the probe's behalf follows the probe's life too.
    Delegate<int> captured = Delegate<int>([probe](int) { ++*probe->calls; }).WithLife(probe->Life());
    ping(0);
    captured(0);
    EXPECT_EQ(calls, 2);

    Delegate<int> copyBefore = ping;
    e.DestroyImmediate(go);
    ping(0);
    captured(0);
    copyBefore(0);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(ping.IsCallable());
    // Identity survives: a list can still find and remove it.
    EXPECT_TRUE(copyBefore == ping);
}

}  // namespace
}  // namespace KLOFramework::MVC
