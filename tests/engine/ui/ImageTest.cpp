// Image drawing: simple and filled sprites, coloured rects, clamping, aspect and tints.
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/FakeGraphics.h"
#include "tests/engine/ui/UiFixture.h"

using engine::Image;
using engine::Rect;

namespace uitest {
namespace {

// Checks what an Image asks the renderer to draw, with FakeGraphics as the recorder. Each test
// configures the fixture's single Image, draws the whole UI through DrawAll, and compares the
// recorded kinds, rectangles, colours or sprite requests with worked-out values. Clamping of the
// fill amount is read back from the image itself.
constexpr Rect kRect{100.f, 200.f, 200.f, 100.f};

class ImageTest : public UiFixture {
protected:
    // Members are initialised in declaration order, so canvas must stay above go, and go above
    // image.
    engine::GameObject* canvas = MakeCanvas("canvas");
    engine::GameObject* go = MakeRect("img", canvas, kRect);
    Image* image = go->AddComponent<Image>();
    FakeGraphics g;

    // Resetting first makes the calls and request logs describe this draw alone. The result is a
    // copy, so it stays valid after the next DrawAll.
    std::vector<FakeGraphics::Call> DrawAll() {
        g.Reset();
        ui.Draw(g);
        return g.calls;
    }
    // Overlapping pieces are counted twice, so a matching total also speaks against overlaps in
    // the radial fill.
    static float Area(const std::vector<FakeGraphics::Call>& calls) {
        float a = 0.f;
        for (auto& c : calls) a += c.dst.width * c.dst.height;
        return a;
    }
};

TEST_F(ImageTest, SimpleSpriteDrawsAtTheRectPixelSize) {
    image->SetSprite("UI/Panel");
    image->SetColor({1.f, 0.5f, 0.f, 1.f});
    auto calls = DrawAll();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, FakeGraphics::Kind::Texture);
    EXPECT_EQ(calls[0].label, "UI/Panel");
    EXPECT_EQ(calls[0].dst, kRect);
    EXPECT_EQ(calls[0].color, engine::Color(1.f, 0.5f, 0.f, 1.f));
    // The expected size goes through RasterSize, so the check does not depend on how that function
    // rounds.
    EXPECT_EQ(g.spriteRequests.at(0), "UI/Panel " + std::to_string(engine::RenderSystem::RasterSize(200.f)) + "x" +
                                          std::to_string(engine::RenderSystem::RasterSize(100.f)));
    // The raster is kept while the size holds.
    DrawAll();
    EXPECT_TRUE(g.spriteRequests.empty());
}

// The side across the turning axis shrinks by the size of the cosine: 200 * cos 60 = 100 wide
// about y, 100 * cos 60 = 50 high about x. At 180 degrees the full rect is expected in the same
// place, not mirrored to the pivot's other side.
TEST_F(ImageTest, ATurnInDepthNarrowsTheImageAboutItsPivotAndEdgeOnDrawsNothing) {
    image->SetSprite("UI/Panel");
    struct Case {
        engine::Vec3 euler;
        float width, height;  // 0: not drawn
    };
    // kRect is 200 x 100.
    const Case cases[] = {
        {{0.f, 60.f, 0.f}, 100.f, 100.f}, {{0.f, 90.f, 0.f}, 0.f, 0.f},   {{0.f, 180.f, 0.f}, 200.f, 100.f},
        {{0.f, 300.f, 0.f}, 100.f, 100.f}, {{60.f, 0.f, 0.f}, 200.f, 50.f}, {{0.f, 360.f, 0.f}, 200.f, 100.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "turned " << c.euler.x << ", " << c.euler.y);
        go->transform().SetLocalEulerAngles(c.euler);
        auto calls = DrawAll();
        // A zero width marks a case with no draw call, so there is no calls[0] to look at below.
        if (c.width == 0.f) {
            EXPECT_TRUE(calls.empty());
            continue;
        }
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_NEAR(calls[0].dst.width, c.width, 0.01f);
        EXPECT_NEAR(calls[0].dst.height, c.height, 0.01f);
        // The fixture's pivot is the lower-left corner, which stays put.
        EXPECT_NEAR(calls[0].dst.x, kRect.x, 0.01f);
        EXPECT_NEAR(calls[0].dst.y, kRect.y, 0.01f);
    }
}

TEST_F(ImageTest, WithoutASpriteItFillsItsRectWithItsColour) {
    image->SetColor({0.f, 0.f, 1.f, 0.8f});
    auto calls = DrawAll();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, FakeGraphics::Kind::Fill);
    EXPECT_EQ(calls[0].dst, kRect);
    EXPECT_EQ(calls[0].color, engine::Color(0.f, 0.f, 1.f, 0.8f));
}

TEST_F(ImageTest, HorizontalFillAtHalfDrawsTheLeftHalf) {
    image->SetSprite("UI/Bar");
    image->SetType(Image::Type::Filled);
    image->SetFillAmount(0.5f);
    auto calls = DrawAll();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, FakeGraphics::Kind::Part);
    const float tw = static_cast<float>(engine::RenderSystem::RasterSize(200.f));
    const float th = static_cast<float>(engine::RenderSystem::RasterSize(100.f));
    // Source and destination are cut by the same fraction, so the picture is cropped, not
    // squeezed. The source is in texture pixels, the destination in screen pixels.
    EXPECT_EQ(calls[0].src, Rect(0.f, 0.f, tw * 0.5f, th));
    EXPECT_EQ(calls[0].dst, Rect(100.f, 200.f, 100.f, 100.f));
}

// The height is 100 * 0.25 = 25 and y stays at 200; y grows upwards, so that is the lowest strip.
TEST_F(ImageTest, VerticalFillGrowsFromTheBottom) {
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(Image::FillMethod::Vertical);
    image->SetFillAmount(0.25f);
    auto calls = DrawAll();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, FakeGraphics::Kind::Fill);  // no sprite: a coloured part
    EXPECT_EQ(calls[0].dst, Rect(100.f, 200.f, 200.f, 25.f));
}

// The sweep turns about the rect's centre, (100 + 200 / 2, 200 + 100 / 2) = (200, 250), which is
// where the limits below come from. The total area is 20000, so the 2% tolerance is 400 square
// pixels.
TEST_F(ImageTest, RadialFillSweepsClockwiseFromTheTop) {
    image->SetSprite("UI/Ring");
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(Image::FillMethod::Radial360);
    const float total = kRect.width * kRect.height;

    image->SetFillAmount(0.5f);  // exactly the right half
    auto half = DrawAll();
    EXPECT_NEAR(Area(half), total * 0.5f, 1.f);
    for (auto& c : half) EXPECT_GE(c.dst.x, 200.f - 1e-3f);

    image->SetFillAmount(0.25f);  // the top-right quadrant
    auto quarter = DrawAll();
    EXPECT_NEAR(Area(quarter), total * 0.25f, total * 0.02f);
    for (auto& c : quarter) {
        EXPECT_GE(c.dst.x, 200.f - 1e-3f);
        EXPECT_GE(c.dst.y, 250.f - 1e-3f);
    }

    image->SetFillAmount(0.75f);  // everything but the top-left quadrant
    auto most = DrawAll();
    EXPECT_NEAR(Area(most), total * 0.75f, total * 0.02f);
    // Clockwise from the top, the top-left quadrant comes last, so at three quarters a piece
    // starting left of the centre must end at or below y = 250.
    for (auto& c : most)
        if (c.dst.x < 200.f) {
            EXPECT_LE(c.dst.yMax(), 250.f + 1e-3f);
        }

    image->SetFillAmount(1.f);
    EXPECT_EQ(DrawAll().size(), 1u);
}

TEST_F(ImageTest, FillAmountIsClampedAndZeroDrawsNothing) {
    image->SetType(Image::Type::Filled);
    // NaN compares false with every number and can slip through an ordinary clamp; here it must
    // become 0.
    const std::pair<float, float> cases[] = {{1.5f, 1.f}, {-0.5f, 0.f}, {0.3f, 0.3f}, {std::nanf(""), 0.f}};
    for (auto [in, want] : cases) {
        image->SetFillAmount(in);
        EXPECT_FLOAT_EQ(image->FillAmount(), want) << in;
    }
    image->SetFillAmount(0.f);
    EXPECT_TRUE(DrawAll().empty());
}

// The scale is the smaller of 200 / 50 and 100 / 50, so 2, giving 100 x 100. The 100 px left over
// in width is split evenly, which puts x at 150.
TEST_F(ImageTest, PreserveAspectFitsTheSpriteInsideTheRect) {
    g.naturalSizes["UI/Square"] = {50.f, 50.f};
    image->SetSprite("UI/Square");
    image->SetPreserveAspect(true);
    auto calls = DrawAll();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].dst, Rect(150.f, 200.f, 100.f, 100.f));
}

TEST_F(ImageTest, GroupAlphaAndStateTintMultiplyIntoTheColour) {
    image->SetSprite("UI/Panel");
    image->SetColor({1.f, 1.f, 1.f, 0.8f});
    image->SetStateTint({0.5f, 0.5f, 0.5f, 1.f});
    canvas->AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
    auto calls = DrawAll();
    ASSERT_EQ(calls.size(), 1u);
    // Red is 1 * 0.5 and alpha 0.8 * 1 * 0.5 = 0.4: the group's alpha scales alpha only, otherwise
    // red would be 0.25.
    EXPECT_FLOAT_EQ(calls[0].color.r, 0.5f);
    EXPECT_FLOAT_EQ(calls[0].color.a, 0.4f);
    canvas->GetComponent<engine::CanvasGroup>()->SetAlpha(0.f);
    EXPECT_TRUE(DrawAll().empty());
}

// FakeGraphics answers this path with null. The log is reset between the draws, so an empty second
// log shows that the image remembers the failure.
TEST_F(ImageTest, MissingSpriteDrawsNothingAndIsNotAskedForAgain) {
    image->SetSprite("missing");
    EXPECT_TRUE(DrawAll().empty());
    EXPECT_EQ(g.spriteRequests.size(), 1u);
    EXPECT_TRUE(DrawAll().empty());
    EXPECT_TRUE(g.spriteRequests.empty());
}

}  // namespace
}  // namespace uitest
