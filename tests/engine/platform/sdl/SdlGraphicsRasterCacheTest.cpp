// The SDL backend with a disk raster cache: a second graphics object on the same folder rasterises
// nothing and draws the very same pixels; an edited SVG or a damaged entry is rasterised again. Labels
// are kept there too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlGraphics.h"
#include "engine/render/RasterCache.h"
#include "tests/engine/render/OffscreenFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Soft edges, translucency and two colours: pixels a wrong byte order or a lost alpha would change.
const char* kBadge =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"60\">"
    "<ellipse cx=\"50\" cy=\"30\" rx=\"48\" ry=\"26\" fill=\"#ff8800\" fill-opacity=\"0.75\" stroke=\"#3a2a40\" "
    "stroke-width=\"3\"/><circle cx=\"70\" cy=\"30\" r=\"12\" fill=\"#2266ff\"/></svg>";

class SdlGraphicsRasterCacheTest : public enginetest::OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        cacheDir = assets->root() / "cache" / "rasters";
        assets->Write("Sprites/Badge.svg", kBadge);
        assets->Write("Sprites/Square.svg", enginetest::SolidSvg("#33aa55"));
    }

    // A graphics object as a new start makes it: a new platform, the cache folder (cacheDir unless given)
    // opened anew.
    void Restart(const fs::path& folder = {}) {
        renderer.reset();
        platform.reset();
        SdlPlatform::Options options;
        options.offscreen = true;
        options.pace = false;
        platform = SdlPlatform::Create(options);
        ASSERT_NE(platform, nullptr);
        platform->graphics().SetRasterCache(std::make_shared<RasterCache>((folder.empty() ? cacheDir : folder).string()));
    }

    // The same sprites at several sizes (one at a size its aspect cannot fill), drawn side by side.
    SdlGraphics::Frame DrawAll() {
        SdlGraphics& g = platform->graphics();
        g.Clear(Color::Black());
        float x = 10.f;
        const struct {
            const char* path;
            int w, h;
        } draws[] = {{"Sprites/Badge", 100, 60}, {"Sprites/Badge", 250, 150}, {"Sprites/Badge", 90, 90},
                     {"Sprites/Square", 64, 64}, {"Sprites/Square", 128, 128}};
        for (const auto& d : draws) {
            auto t = g.Sprite(d.path, d.w, d.h);
            EXPECT_TRUE(t) << d.path;
            if (!t) continue;
            g.DrawTexture(*t, Rect{x, 400.f, float(t->Width()), float(t->Height())});
            x += float(t->Width()) + 4.f;
        }
        auto f = g.CaptureFrame();
        EXPECT_TRUE(f);
        return f ? *f : SdlGraphics::Frame{};
    }

    fs::path cacheDir;
};

TEST_F(SdlGraphicsRasterCacheTest, ASecondStartOnTheSameFolderRasterisesNothingAndDrawsTheSamePixels) {
    Restart();
    const auto first = DrawAll();
    EXPECT_EQ(platform->graphics().RastersMade(), 5u);
    EXPECT_EQ(platform->graphics().RastersFromCache(), 0u);

    LogCapture log;
    Restart();
    const auto second = DrawAll();
    EXPECT_EQ(platform->graphics().RastersMade(), 0u);
    EXPECT_EQ(platform->graphics().RastersFromCache(), 5u);
    ASSERT_EQ(second.width, first.width);
    ASSERT_EQ(second.height, first.height);
    EXPECT_TRUE(second.pixels == first.pixels) << "a cached raster must draw exactly as a fresh one";
    EXPECT_EQ(log.Records().size(), 0u);

    // Without a cache the picture is the same again: the cache changes nothing but the time.
    Restart();
    platform->graphics().SetRasterCache(nullptr);
    EXPECT_TRUE(DrawAll().pixels == first.pixels);
    EXPECT_EQ(platform->graphics().RastersMade(), 5u);
}

TEST_F(SdlGraphicsRasterCacheTest, AnEditedSvgOrADamagedEntryIsRasterisedAgain) {
    Restart();
    DrawAll();
    // The badge turns green in place: same path, same size, new bytes.
    std::string edited = kBadge;
    edited.replace(edited.find("#ff8800"), 7, "#00ff00");
    assets->Write("Sprites/Badge.svg", edited);
    // And one square entry is cut short, as a full disk might leave it.
    for (const auto& e : fs::directory_iterator(cacheDir)) {
        if (fs::file_size(e.path()) > 200) continue;  // the squares are flat and small; damage one of them
        fs::resize_file(e.path(), fs::file_size(e.path()) - 4);
        break;
    }
    LogCapture log;
    Restart();
    DrawAll();
    EXPECT_EQ(platform->graphics().RastersMade(), 4u) << "three badge sizes and the damaged square";
    EXPECT_EQ(platform->graphics().RastersFromCache(), 1u);
    EXPECT_EQ(log.CountContaining("Raster cache entry"), 1);
    const auto green = platform->graphics().CaptureFrame()->At({15.f + 10.f, 430.f});
    EXPECT_GT(green.g, 0.6f) << "the edited art is drawn";

    Restart();
    DrawAll();
    EXPECT_EQ(platform->graphics().RastersMade(), 0u) << "the new rasters replaced the old entries";
}

// Labels as the game draws them: sizes, colours, the outline, a fill drawn translucent (the same pixels
// as the opaque one, faded when drawn), text beyond ASCII, and an empty label (only its height).
SdlGraphics::Frame DrawLabels(SdlGraphics& g) {
    g.Clear(Color::Black());
    const struct {
        const char* text;
        int size;
        Color color;
        bool outline;
    } labels[] = {{"Choose your pet", 40, Color::White(), true},
                  {"Choose your pet", 28, Color::White(), true},
                  {"Lv 12", 28, Color(1.f, 0.8f, 0.2f), false},
                  {"Lv 12", 28, Color(1.f, 0.8f, 0.2f, 0.5f), false},
                  {"×2 · Déjà", 32, Color(0.2f, 0.6f, 1.f), true},
                  {"", 28, Color::White(), true}};
    float y = 1200.f;
    for (const auto& l : labels) {
        TextStyle style;
        style.pixelSize = l.size;
        style.color = l.color;
        style.outline = l.outline;
        auto t = g.Text(l.text, style);
        EXPECT_TRUE(t) << l.text;
        if (!t) continue;
        EXPECT_GT(t->Height(), 0) << "'" << l.text << "' has its line height";
        if (t->Width() > 0) g.DrawTexture(*t, Rect{20.f, y, float(t->Width()), float(t->Height())});
        y -= float(t->Height()) + 10.f;
    }
    auto f = g.CaptureFrame();
    EXPECT_TRUE(f);
    return f ? *f : SdlGraphics::Frame{};
}

// A warm start reads its labels from the cache as it reads its sprites: the same pixels, with no font
// opened for them. Another font file (here: the same one with bytes added) names other entries.
TEST_F(SdlGraphicsRasterCacheTest, LabelsReadFromTheCacheDrawTheSamePixels) {
    assets->CopyFont();
    Restart();
    const auto first = DrawLabels(platform->graphics());
    EXPECT_EQ(platform->graphics().LabelsRendered(), 4u);
    EXPECT_EQ(platform->graphics().LabelsFromCache(), 1u) << "the translucent label reads the opaque one's pixels";

    LogCapture log;
    Restart();
    const auto second = DrawLabels(platform->graphics());
    EXPECT_EQ(platform->graphics().LabelsRendered(), 0u);
    EXPECT_EQ(platform->graphics().LabelsFromCache(), 5u);
    EXPECT_TRUE(second.pixels == first.pixels) << "a cached label must draw exactly as a fresh one";
    EXPECT_EQ(log.Records().size(), 0u);

    Restart();
    platform->graphics().SetRasterCache(nullptr);
    EXPECT_TRUE(DrawLabels(platform->graphics()).pixels == first.pixels);
    EXPECT_EQ(platform->graphics().LabelsRendered(), 5u);

    {
        std::ofstream font(assets->root() / "Fonts/DejaVuSans-Bold.ttf", std::ios::binary | std::ios::app);
        font << std::string(16, '\0');
    }
    Restart();
    EXPECT_TRUE(DrawLabels(platform->graphics()).pixels == first.pixels);
    EXPECT_EQ(platform->graphics().LabelsRendered(), 4u) << "another font file reads no old label";
    EXPECT_EQ(platform->graphics().LabelsFromCache(), 1u);
}

// Past the start, labels are read from the cache but no longer stored there: the numbers and damage
// texts of a long session would fill the folder.
TEST_F(SdlGraphicsRasterCacheTest, OnlyTheLabelsOfARunsFirstSecondsAreStored) {
    assets->CopyFont();
    Restart();
    TextStyle style;
    style.pixelSize = 30;
    ASSERT_TRUE(platform->graphics().Text("At the start", style));
    for (uint64_t f = 0; f <= SdlGraphics::kLabelStoreFrames; ++f) platform->graphics().Clear(Color::Black());
    ASSERT_TRUE(platform->graphics().Text("Later: 1234", style));

    Restart();
    platform->graphics().Text("At the start", style);
    platform->graphics().Text("Later: 1234", style);
    EXPECT_EQ(platform->graphics().LabelsFromCache(), 1u);
    EXPECT_EQ(platform->graphics().LabelsRendered(), 1u) << "the later label was not stored";
}

TEST_F(SdlGraphicsRasterCacheTest, AnUnusableCacheFolderDrawsAsWithoutOne) {
    assets->Write("cache-file", "not a folder");
    LogCapture log;
    Restart(assets->root() / "cache-file" / "r");
    DrawAll();
    EXPECT_EQ(platform->graphics().RastersMade(), 5u);
    EXPECT_EQ(log.CountContaining("raster cache folder"), 1);
}

}  // namespace
