// How nested clips combine: the backend and the frame recorder both take Rect::Intersection, so the
// clip the recorder predicts is the one the backend applies.
#include "engine/render/Rect.h"

#include <gtest/gtest.h>

namespace {

using engine::Rect;

TEST(RectTest, IntersectionIsTheOverlapOrAnEmptyRectAtTheNearerCorner) {
    struct Case {
        const char* what;
        Rect a, b, want;
    };
    const Case cases[] = {
        {"overlapping", {0, 0, 100, 50}, {60, 20, 100, 100}, {60, 20, 40, 30}},
        {"one inside the other", {10, 10, 20, 20}, {0, 0, 720, 1280}, {10, 10, 20, 20}},
        {"touching edges", {0, 0, 10, 10}, {10, 0, 10, 10}, {10, 0, 0, 10}},
        {"apart", {0, 0, 10, 10}, {50, 60, 10, 10}, {50, 60, 0, 0}},
        {"an empty clip stays empty", {5, 5, 0, 0}, {0, 0, 10, 10}, {5, 5, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.Intersection(c.b), c.want) << c.what;
        EXPECT_EQ(c.b.Intersection(c.a), c.want) << c.what << ", either way round";
    }
}

}  // namespace
