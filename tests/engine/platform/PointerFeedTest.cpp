// The pointer queue: one press or release per frame, motion flags, injected state changes.
#include "engine/platform/PointerFeed.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace engine;
using Kind = PointerFeed::Kind;

namespace {

// Queues pointer events and checks the flags that ApplyFrame leaves in a PointerState, first by
// hand and then through an engine with the feed installed. Push and Inject only queue. ApplyFrame
// takes events until a second button change would fall in the same frame and leaves the rest for
// later, so a quick tap is seen as a press and then a release.
TEST(PointerFeed, PressAndReleaseInOneFrameAreSpreadOverTwo) {
    PointerFeed feed;
    PointerState s;
    feed.Push(Kind::Down, {10.f, 10.f});
    feed.Push(Kind::Move, {12.f, 10.f});
    feed.Push(Kind::Up, {12.f, 10.f});
    feed.Push(Kind::Down, {50.f, 50.f});
    feed.ApplyFrame(s);
    EXPECT_TRUE(s.pressedThisFrame);
    EXPECT_TRUE(s.movedThisFrame);
    EXPECT_FALSE(s.releasedThisFrame);
    EXPECT_TRUE(s.isDown);
    EXPECT_EQ(s.position, (Vec2{12.f, 10.f}));
    // Takes only the release, at the position already reached, so no motion is flagged; the second
    // press waits for the third frame.
    feed.ApplyFrame(s);
    EXPECT_TRUE(s.releasedThisFrame);
    EXPECT_FALSE(s.pressedThisFrame);
    EXPECT_FALSE(s.movedThisFrame);
    EXPECT_FALSE(s.isDown);
    feed.ApplyFrame(s);
    EXPECT_TRUE(s.pressedThisFrame);
    EXPECT_EQ(s.position, (Vec2{50.f, 50.f}));
    EXPECT_FALSE(feed.HasPending());
    feed.ApplyFrame(s);
    // The three flags last one frame, while isDown holds until a release.
    EXPECT_FALSE(s.pressedThisFrame || s.releasedThisFrame || s.movedThisFrame);
    EXPECT_TRUE(s.isDown);
}

TEST(PointerFeed, ImpossibleTransitionsBecomeMovesAndStillMovesDoNotFlag) {
    PointerFeed feed;
    PointerState s;
    feed.Push(Kind::Up, {5.f, 5.f});  // released while up: just a position
    feed.ApplyFrame(s);
    EXPECT_FALSE(s.releasedThisFrame);
    EXPECT_TRUE(s.movedThisFrame);
    feed.Push(Kind::Move, {5.f, 5.f});
    feed.ApplyFrame(s);
    EXPECT_FALSE(s.movedThisFrame);

    feed.Inject({7.f, 7.f}, true);
    feed.Inject({8.f, 7.f}, true);  // held already: a move
    // Answers for the state after the queued events, before ApplyFrame has passed any of them to
    // the PointerState.
    EXPECT_TRUE(feed.QueuedDown());
    feed.Inject({8.f, 7.f}, false);
    EXPECT_FALSE(feed.QueuedDown());
    feed.ApplyFrame(s);
    EXPECT_TRUE(s.pressedThisFrame && s.movedThisFrame && s.isDown);
    feed.ApplyFrame(s);
    EXPECT_TRUE(s.releasedThisFrame);
}

TEST(PointerFeed, InstalledFeedDrivesTheEnginePointerInTheInputPhase) {
    Engine e;
    PointerFeed feed;
    feed.Install(e);
    feed.Inject({360.f, 640.f}, true);
    e.Tick(1.f / 60.f);
    EXPECT_TRUE(e.pointer().pressedThisFrame);
    e.Tick(1.f / 60.f);
    EXPECT_FALSE(e.pointer().pressedThisFrame);
    EXPECT_TRUE(e.pointer().isDown);
    feed.Uninstall();
    // This release stays out of the engine's pointer, which keeps its last state.
    feed.Inject({0.f, 0.f}, false);
    e.Tick(1.f / 60.f);
    EXPECT_TRUE(e.pointer().isDown);  // no longer fed
}

}  // namespace
