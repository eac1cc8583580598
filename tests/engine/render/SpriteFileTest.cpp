// Natural sprite sizes read from SVG root tags and PNG headers, and sprite path resolution.
#include "engine/render/SpriteFile.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/render/OffscreenFixture.h"

using namespace engine;

namespace {

// Checks the natural size of a sprite along two routes: SVG text handed straight to SvgSize, and
// files on disk that Resolve finds by name and NaturalSize then measures. An unusable size comes
// back as an empty optional, which the cases expect just as firmly as a real one.
TEST(SpriteFileSize, ReadsTheSvgRootTag) {
    struct Case {
        const char* svg;
        std::optional<Vec2> size;
    };
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="48"></svg>)", Vec2{96.f, 48.f}},
        {R"(<?xml version="1.0"?><svg width='100.5px' height='20px'/>)", Vec2{100.5f, 20.f}},
        // stroke-width is not width; the viewBox is the fallback.
        {R"(<svg stroke-width="3" viewBox="0 0 120 80"></svg>)", Vec2{120.f, 80.f}},
        {R"(<svg width="100%" height="100%" viewBox="-5,-5, 30, 40"></svg>)", Vec2{30.f, 40.f}},
        {R"(<svg
              width="64"
              height="32"></svg>)", Vec2{64.f, 32.f}},
        {R"(<svg width="0" height="10"></svg>)", std::nullopt},
        {R"(<svg viewBox="0 0 x y"></svg>)", std::nullopt},
        {R"(<html width="10" height="10"></html>)", std::nullopt},
        {R"(<svg width="10" height="10")", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.svg);
        auto seen = SpriteFile::SvgSize(c.svg);
        // A mismatch here ends the whole test, remaining cases included, so *c.size below is read
        // only when it holds a value.
        ASSERT_EQ(seen.has_value(), c.size.has_value());
        if (seen) {
            EXPECT_EQ(*seen, *c.size);
        }
    }
}

TEST(SpriteFileSize, ResolvesWithOrWithoutTheSpritesPrefixAndReadsPngHeaders) {
    enginetest::TempAssets assets("zorvale-spritefile");
    assets.Write("Sprites/Food/Berry.svg", enginetest::SolidSvg("#FF0000", 40));
    // A PNG signature and IHDR of a 3 x 2 image; the size sniffing needs nothing more.
    const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                 0,    0,   0,   3,   0,    0,    0,    2};
    // The explicit length keeps the zero bytes: built from the pointer alone, the string would
    // stop after the eight signature bytes.
    assets.Write("Sprites/Tiny.png", std::string(reinterpret_cast<const char*>(png), sizeof png));
    assets.Write("Sprites/Broken.png", "not a png at all, long enough to read a header");

    auto berry = SpriteFile::Resolve("Sprites/Food/Berry");
    ASSERT_TRUE(berry);
    EXPECT_EQ(SpriteFile::Resolve("Food/Berry"), berry);
    EXPECT_EQ(SpriteFile::NaturalSize(*berry), (Vec2{40.f, 40.f}));
    EXPECT_EQ(SpriteFile::NaturalSize(*SpriteFile::Resolve("Tiny")), (Vec2{3.f, 2.f}));
    // Resolve still finds this file, since its content matters only once the size is read.
    EXPECT_FALSE(SpriteFile::NaturalSize(*SpriteFile::Resolve("Broken")));
    EXPECT_FALSE(SpriteFile::Resolve("Sprites/None"));
    // Capturing starts after the plain miss above, so the error must come from the path that
    // climbs out with "..".
    LogCapture capture;
    EXPECT_FALSE(SpriteFile::Resolve("../secret"));
    EXPECT_TRUE(capture.ContainsError("Refused resource path"));
}

}  // namespace
