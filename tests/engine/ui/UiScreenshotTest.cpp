// UI drawn through the SDL backend on the offscreen target: filled images, canvas group blending, labels.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/OffscreenFixture.h"
#include "tests/engine/ui/UiFixture.h"

using engine::Color;
using enginetest::Near;

namespace uitest {
namespace {

// Renders UI into an offscreen frame and judges it by its pixels. SetUp registers an overlay pass
// that draws the UiSystem, a test builds rects under the shared canvas, and RenderFrame returns
// the frame that Near and Count then compare with expected colours. MakeRect depends on the
// canvas, so it can be used only after SetUp has completed.
const Color kRed{1.f, 0.f, 0.f};
const Color kBlue{0.f, 0.f, 1.f};
const Color kBlack{0.f, 0.f, 0.f};
const Color kYellow{1.f, 1.f, 0.f};

class UiScreenshotTest : public enginetest::OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the code below would go on with a half-built fixture.
        if (HasFatalFailure()) return;
        ui = std::make_unique<engine::UiSystem>(eng);
        // The pass reads ui at draw time, so ui must exist whenever a frame is rendered.
        renderer->AddOverlayPass(0, [this](engine::Graphics& g) { ui->Draw(g); });
        canvas = eng.CreateGameObject("canvas");
        canvas->AddComponent<engine::Canvas>();
    }
    void TearDown() override {
        // Dropped before the base teardown, since it was built on the base's engine.
        ui.reset();
        OffscreenTest::TearDown();
    }
    engine::GameObject* MakeRect(const std::string& name, engine::Rect screen) {
        auto* go = eng.CreateGameObject(name, &canvas->transform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->Set({0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {screen.width, screen.height});
        rt->SetScreenPosition({screen.x, screen.y});
        return go;
    }
    // Samples the centre of each unit square, so a 200 x 100 rect yields 20,000 samples, and
    // counts those within tol of the colour.
    static int Count(const engine::SdlGraphics::Frame& f, engine::Rect r, Color c, float tol = 0.15f) {
        int n = 0;
        for (float y = r.y + 0.5f; y < r.yMax(); y += 1.f)
            for (float x = r.x + 0.5f; x < r.xMax(); x += 1.f)
                if (Near(f.At({x, y}), c, tol)) ++n;
        return n;
    }
    // Set ZORVALE_UI_SHOTS to a folder to look at the frames.
    void Keep(const char* name) {
        // With the variable unset this does nothing, so ordinary runs write no images.
        if (const char* dir = std::getenv("ZORVALE_UI_SHOTS"))
            platform->graphics().SaveScreenshot(std::string(dir) + "/" + name + ".png");
    }

    std::unique_ptr<engine::UiSystem> ui;
    engine::GameObject* canvas = nullptr;
};

TEST_F(UiScreenshotTest, FilledImageAtHalfFillsHalf) {
    assets->Write("Sprites/UI/Red.svg", enginetest::SolidSvg("#FF0000"));
    auto* image = MakeRect("bar", {100.f, 500.f, 200.f, 100.f})->AddComponent<engine::Image>();
    image->SetSprite("UI/Red");
    image->SetType(engine::Image::Type::Filled);
    image->SetFillAmount(0.5f);
    auto f = RenderFrame();
    Keep("filled_half");
    // Half of 200 puts the fill's edge at x = 100 + 100 = 200; the probes at 195 and 205 sit on
    // either side of it.
    EXPECT_TRUE(Near(f.At({150.f, 550.f}), kRed));
    EXPECT_TRUE(Near(f.At({195.f, 590.f}), kRed));
    EXPECT_TRUE(Near(f.At({205.f, 550.f}), kBlack));
    EXPECT_TRUE(Near(f.At({290.f, 510.f}), kBlack));
    const int red = Count(f, {100.f, 500.f, 200.f, 100.f}, kRed);
    // The tolerance of 300 equals three columns of 100 samples, which leaves room for a soft or
    // slightly shifted edge.
    EXPECT_NEAR(red, 100 * 100, 100 * 3);
}

TEST_F(UiScreenshotTest, CanvasGroupAtHalfAlphaBlends) {
    MakeRect("under", {0.f, 0.f, 360.f, 1280.f})->AddComponent<engine::Image>()->SetColor(kBlue);
    auto* panel = MakeRect("panel", {0.f, 0.f, 720.f, 1280.f});
    panel->AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
    auto* band = MakeRect("red", {0.f, 600.f, 720.f, 200.f});
    // MakeRect parents to the canvas, so the band has to be moved under the panel to take on the
    // group's alpha.
    band->transform().SetParent(&panel->transform());
    band->AddComponent<engine::Image>()->SetColor(kRed);
    auto f = RenderFrame();
    Keep("group_alpha");
    // Half of the red is added to half of what lies beneath. The blue ends at x = 360, so x = 500
    // shows red over black and x = 100 gives (0.5, 0, 0.5).
    EXPECT_TRUE(Near(f.At({500.f, 700.f}), Color(0.5f, 0.f, 0.f)));       // over black
    EXPECT_TRUE(Near(f.At({100.f, 700.f}), Color(0.5f, 0.f, 0.5f)));      // over blue
    EXPECT_TRUE(Near(f.At({100.f, 100.f}), kBlue));                       // outside the red band
}

TEST_F(UiScreenshotTest, LabelRectHoldsTextPixels) {
    assets->CopyFont();
    constexpr engine::Rect kLabel{100.f, 800.f, 520.f, 120.f};
    auto* text = MakeRect("label", kLabel)->AddComponent<engine::Text>();
    text->SetFontSize(48);
    text->SetText("Gold <color=yellow>100</color>");
    auto f = RenderFrame();
    Keep("label");
    // Blended glyph edges fall outside the tolerance, so this counts mainly solid pixels, and the
    // bound does not depend on exact glyph shapes.
    EXPECT_GT(Count(f, kLabel, kYellow), 100);
    EXPECT_GT(Count(f, kLabel, Color::White()), 100);
    // Nothing spills out of the rect.
    EXPECT_EQ(Count(f, {0.f, 700.f, 720.f, 100.f}, kYellow), 0);
    // The strips touch the label's edges: y 700 to 800 below is checked for yellow, 920 to 1020
    // above for white.
    EXPECT_EQ(Count(f, {0.f, 920.f, 720.f, 100.f}, Color::White()), 0);
    // The coloured run sits right of the white one.
    int yellowLeft = Count(f, {100.f, 800.f, 260.f, 120.f}, kYellow);
    // The 520-wide label is split at x = 360 into two halves of 260.
    int yellowRight = Count(f, {360.f, 800.f, 260.f, 120.f}, kYellow);
    EXPECT_GT(yellowRight, yellowLeft);
}

}  // namespace
}  // namespace uitest
