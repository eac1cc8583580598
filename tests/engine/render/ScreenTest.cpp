// The screen an output's shape gives: taller up to 9 : 21, wider up to 3 : 4, the safe area centred in it.
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

#include <string>

using engine::Screen;

namespace {

struct ShapeCase {
    // Output size in pixels; zero and negative values are legal input and must give the plain 720
    // x 1280 screen.
    int outputW, outputH;
    float screenW, screenH;
    const char* what;
};

TEST(ScreenShape, FollowsTheOutputWithinTheTallestAndWidestShapes) {
    // In each row at most one side grows past 720 x 1280. For 820 x 1180 the height stays 1280 and
    // the width is 1280 * 820 / 1180 = 889.5, which becomes 890 so that the extra 170 splits into
    // two margins of 85.
    const ShapeCase cases[] = {
        {720, 1280, 720.f, 1280.f, "9:16 is the safe area alone"},
        {388, 691, 720.f, 1282.f, "a hair taller than 9:16: a margin of one pixel each side"},
        {360, 780, 720.f, 1560.f, "9:19.5 phone"},
        {1080, 2520, 720.f, 1680.f, "9:21, the tallest"},
        {400, 1000, 720.f, 1680.f, "past 9:21: bars above and below"},
        {768, 1024, 960.f, 1280.f, "3:4 tablet, the widest"},
        {820, 1180, 890.f, 1280.f, "a tablet between 9:16 and 3:4"},
        {700, 700, 960.f, 1280.f, "square: the widest, bars at the sides"},
        {1920, 1080, 960.f, 1280.f, "16:9 landscape: bars at the sides"},
        {0, 1280, 720.f, 1280.f, "no output yet"},
        {-5, -5, 720.f, 1280.f, "a nonsense size"},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Screen s = Screen::ForOutput(c.outputW, c.outputH);
        EXPECT_EQ(s.Width(), c.screenW);
        EXPECT_EQ(s.Height(), c.screenH);
        // The safe area is centred, with whole margins.
        const engine::Rect b = s.Bounds();
        EXPECT_EQ(b.x + b.width * 0.5f, Screen::kSafeCentre.x);
        EXPECT_EQ(b.y + b.height * 0.5f, Screen::kSafeCentre.y);
        // The cast drops any fraction, so equality holds only for a whole margin; an extra width
        // of 1 would put x at -0.5 and fail here.
        EXPECT_EQ(b.x, static_cast<float>(static_cast<int>(b.x)));
        EXPECT_EQ(b.y, static_cast<float>(static_cast<int>(b.y)));
    }
}

TEST(ScreenShape, OfSizeKeepsEachSideWithinTheLimits) {
    EXPECT_EQ(Screen::OfSize(500.f, 900.f), Screen());
    // Each side is capped by itself, so both maxima can hold at once, unlike in the rows above.
    EXPECT_EQ(Screen::OfSize(5000.f, 5000.f).Size(), (engine::Vec2{Screen::kMaxWidth, Screen::kMaxHeight}));
    // An extra of 1 cannot be halved into whole margins, so 721 goes up to 722.
    EXPECT_EQ(Screen::OfSize(721.f, 1560.f).Size(), (engine::Vec2{722.f, 1560.f}));
    EXPECT_TRUE(Screen::OfSize(0.f, 0.f).IsSafeAreaOnly());
    // The origin is the safe area's corner, so the extra height of 280 puts the top at -140.
    EXPECT_EQ(Screen::OfSize(720.f, 1560.f).Bounds(), (engine::Rect{0.f, -140.f, 720.f, 1560.f}));
}

}  // namespace
