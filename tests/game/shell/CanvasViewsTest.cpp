// The published scene canvases: a destroyed canvas reads as none even when its destroy hook never ran, and
// an older canvas going late leaves the newer one published.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "game/shell/CanvasUIBattleView.h"
#include "game/shell/CanvasUIMenuView.h"

namespace Zorvale::testing {
namespace {

template <class View>
class CanvasViewsTest : public ::testing::Test {};

using Views = ::testing::Types<CanvasUIMenuView, CanvasUIBattleView>;
TYPED_TEST_SUITE(CanvasViewsTest, Views);

TYPED_TEST(CanvasViewsTest, ACanvasWhoseEngineIsTornDownReadsAsNone) {
    auto e = std::make_unique<engine::Engine>();
    engine::GameObject* go = e->CreateGameObject("Canvas");
    go->AddComponent<TypeParam>();
    ASSERT_EQ(TypeParam::CanvasTranform(), &go->transform());
    e.reset();  // no destroy hooks run
    EXPECT_EQ(TypeParam::CanvasTranform(), nullptr);
}

TYPED_TEST(CanvasViewsTest, AnOlderCanvasGoingLeavesTheNewerOnePublished) {
    engine::Engine e;
    engine::GameObject* old = e.CreateGameObject("Old");
    old->AddComponent<TypeParam>();
    engine::GameObject* current = e.CreateGameObject("Current");
    current->AddComponent<TypeParam>();
    e.DestroyImmediate(old);
    EXPECT_EQ(TypeParam::CanvasTranform(), &current->transform());
    e.DestroyImmediate(current);
    EXPECT_EQ(TypeParam::CanvasTranform(), nullptr);
}

}  // namespace
}  // namespace Zorvale::testing
