// Taking every object down (restart and shutdown) while destroy hooks change the list of roots.
#include "game/scenes/GameScenes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "tests/engine/core/HookRecorder.h"

namespace Zorvale::testing {
namespace {

using enginetest::HookRecorder;
using enginetest::Journal;
using ::testing::UnorderedElementsAre;

engine::GameObject* Recorded(engine::Engine& e, Journal& j, const std::string& name, bool persistent) {
    engine::GameObject* go = e.CreateGameObject(name);
    go->AddComponent<HookRecorder>(j, name);
    if (persistent) e.DontDestroyOnLoad(go);
    return go;
}

TEST(GameScenesDestroyAll, HooksThatDestroyOrMakeOtherRootsLeaveNothingBehind) {
    engine::Engine e;
    Journal j;
    Recorded(e, j, "scene", false);
    engine::GameObject* first = Recorded(e, j, "first", true);
    engine::GameObject* second = Recorded(e, j, "second", true);
    Recorded(e, j, "third", true);
    // The first root's hook takes the second with it at once and leaves a new root behind.
    engine::Ref<engine::GameObject> secondRef(second);
    first->GetComponent<HookRecorder>()->onDestroy = [&e, &j, secondRef] {
        if (engine::GameObject* go = secondRef.Get()) e.DestroyImmediate(go);
        Recorded(e, j, "late", true);
    };

    GameScenes::DestroyAll(e);

    EXPECT_TRUE(e.Roots().empty());
    std::vector<std::string> destroyed;
    for (const std::string& line : j.lines)
        if (line.ends_with(".OnDestroy")) destroyed.push_back(line);
    EXPECT_THAT(destroyed, UnorderedElementsAre("scene.OnDestroy", "first.OnDestroy", "second.OnDestroy",
                                                "third.OnDestroy", "late.OnDestroy"));
}

}  // namespace
}  // namespace Zorvale::testing
