// The battle's sprites as the game's rasteriser draws them: each one listed, documented, at its drawn size and
// not blank; arenas whose boss skies are darker and redder; a damage overlay that stays clear in the middle
// when stretched over the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/render/SpriteFile.h"
#include "engine/resources/Resources.h"
#include "tests/engine/render/OffscreenFixture.h"

namespace fs = std::filesystem;
using engine::Color;
using engine::Rect;
using engine::Vec2;

namespace {

struct Sprite {
    std::string name;  // under Sprites/Battle/
    int width;
    int height;
};

std::vector<Sprite> BattleSprites() {
    std::vector<Sprite> list;
    for (int n = 1; n <= 6; ++n) {
        // Drawn for the tallest and the widest screen at once.
        list.push_back({"arena" + std::to_string(n), 960, 1680});
        list.push_back({"arenaBoss" + std::to_string(n), 960, 1680});
    }
    const std::vector<Sprite> rest = {
        {"diceRoll1", 96, 96},       {"diceRoll2", 96, 96},       {"diceLand", 192, 192},
        {"energyOrb", 96, 96},       {"charge", 256, 256},        {"gaugeFrame", 624, 96},
        {"gaugeEmpty", 40, 52},      {"gaugeFull", 40, 52},       {"gaugeGlow", 672, 144},
        {"gaugeSteps", 568, 52},
        {"rewardAttackExp", 96, 96}, {"rewardArmorExp", 96, 96},  {"rewardPieces", 96, 96},
        {"bossBadge", 128, 128},     {"damageOverlay", 256, 256}, {"popupWin", 600, 800},
        {"popupLose", 600, 800},     {"ribbonWin", 480, 120},     {"ribbonLose", 480, 120},
        {"ribbonChest", 480, 120},   {"statusPlate", 320, 56},    {"tabYou", 128, 44},
        {"tabEnemy", 128, 44},
    };
    list.insert(list.end(), rest.begin(), rest.end());
    return list;
}

const fs::path kAssets = fs::path(ZORVALE_SOURCE_DIR) / "assets";
const Color kMarker{1.f, 0.f, 1.f};  // magenta: no sprite uses it, so any other pixel was drawn

float Luma(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }
bool IsMarker(Color c) { return c.r > 0.9f && c.g < 0.1f && c.b > 0.9f; }
// Redness as red's share of the colour, so a darker sky can still be a redder one.
float RedShare(Color c) { return c.r / (c.r + c.g + c.b + 1e-4f); }

class BattleSpritesTest : public enginetest::OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        engine::Resources::SetRoot(kAssets.string());  // the fixture's temporary root is put back afterwards
    }
    engine::SdlGraphics& g() { return platform->graphics(); }

    // Draws one sprite over the marker colour into the rect and reads the frame back. With ZORVALE_SHOT_DIR
    // set, the frame is also written there as battle_<name>.png, to look at what the rasteriser made.
    engine::SdlGraphics::Frame Draw(const std::string& name, Rect at) {
        g().Clear(kMarker);
        auto texture = g().Sprite("Sprites/Battle/" + name, static_cast<int>(at.width), static_cast<int>(at.height));
        EXPECT_TRUE(texture) << name;
        if (texture) g().DrawTexture(*texture, at);
        if (const char* dir = std::getenv("ZORVALE_SHOT_DIR")) {
            EXPECT_TRUE(g().SaveScreenshot((fs::path(dir) / ("battle_" + name + ".png")).string()));
        }
        auto frame = g().CaptureFrame();
        EXPECT_TRUE(frame);
        return frame ? *frame : engine::SdlGraphics::Frame{};
    }
};

TEST_F(BattleSpritesTest, EachIsAtItsDrawnSizeAndTheRasteriserDrawsIt) {
    for (const Sprite& s : BattleSprites()) {
        SCOPED_TRACE(s.name);
        auto file = engine::SpriteFile::Resolve("Sprites/Battle/" + s.name);
        ASSERT_TRUE(file);
        auto size = engine::SpriteFile::NaturalSize(*file);
        ASSERT_TRUE(size);
        EXPECT_EQ(*size, (Vec2{static_cast<float>(s.width), static_cast<float>(s.height)}));

        // Drawn at its size in the lower left corner: a fair share of its box is painted.
        const Rect box{0.f, 0.f, static_cast<float>(s.width), static_cast<float>(s.height)};
        auto frame = Draw(s.name, box);
        const float step = s.width > 300 ? 4.f : 1.f;
        int painted = 0, seen = 0;
        for (float y = 0.5f; y < box.height; y += step)
            for (float x = 0.5f; x < box.width; x += step, ++seen)
                if (!IsMarker(frame.At({x, y}))) ++painted;
        EXPECT_GT(painted, seen / 5) << painted << " of " << seen << " sampled pixels painted";
    }
}

TEST_F(BattleSpritesTest, TheFolderHoldsExactlyTheListAndTheReadmeDocumentsEach) {
    std::set<std::string> listed, onDisk;
    for (const Sprite& s : BattleSprites()) listed.insert(s.name);
    for (const auto& entry : fs::directory_iterator(kAssets / "Sprites" / "Battle"))
        // Anything that is not an SVG keeps its extension, so it shows up as unlisted.
        onDisk.insert(entry.path().extension() == ".svg" ? entry.path().stem().string()
                                                         : entry.path().filename().string());
    EXPECT_EQ(onDisk, listed);

    // Each sprite has a table row in the README naming it (numbered files as a range, "arena1 … arena6")
    // with its size.
    std::ifstream in(kAssets / "Sprites" / "README.md");
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("| ", 0) == 0) rows.push_back(line);
    ASSERT_FALSE(rows.empty());
    for (const Sprite& s : BattleSprites()) {
        std::string stem = s.name;
        while (!stem.empty() && std::isdigit(static_cast<unsigned char>(stem.back()))) stem.pop_back();
        const std::string size = "| " + std::to_string(s.width) + " x " + std::to_string(s.height) + " |";
        const bool documented = std::any_of(rows.begin(), rows.end(), [&](const std::string& row) {
            return row.find(stem) != std::string::npos && row.find(size) != std::string::npos;
        });
        EXPECT_TRUE(documented) << s.name << " has no README row with its size " << size;
    }
}

TEST_F(BattleSpritesTest, EachTintHasItsOwnSkyAndItsBossSkyIsDarkerAndRedder) {
    // The backdrop as the battle draws it, reaching past the safe area (the frame) on every side.
    const Rect screen = engine::Screen::OfSize(engine::Screen::kMaxWidth, engine::Screen::kMaxHeight).Bounds();
    const Vec2 skyTop{250.f, 1250.f}, skyLow{100.f, 980.f};  // 30 and 300 px below the top edge
    std::vector<Color> tints;
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        auto normal = Draw("arena" + std::to_string(n), screen);
        auto boss = Draw("arenaBoss" + std::to_string(n), screen);
        for (Vec2 at : {skyTop, skyLow}) {
            const Color a = normal.At(at), b = boss.At(at);
            EXPECT_LT(Luma(b), Luma(a)) << "boss sky at y " << at.y << " is not darker";
            EXPECT_GT(RedShare(b), RedShare(a)) << "boss sky at y " << at.y << " is not redder";
            EXPECT_GT(b.r, std::max(b.g, b.b)) << "boss sky at y " << at.y << " is not red";
        }
        tints.push_back(normal.At(skyTop));
    }
    for (size_t i = 0; i < tints.size(); ++i)
        for (size_t j = i + 1; j < tints.size(); ++j)
            EXPECT_FALSE(enginetest::Near(tints[i], tints[j], 0.06f)) << "tints " << i + 1 << " and " << j + 1;
}

TEST_F(BattleSpritesTest, DamageOverlayStretchedOverTheScreenIsClearInTheMiddleAndRedAtTheRim) {
    const Color grey{0.5f, 0.5f, 0.5f};
    g().Clear(grey);
    auto texture = g().Sprite("Sprites/Battle/damageOverlay", 720, 1280);
    ASSERT_TRUE(texture);
    g().DrawTexture(*texture, {0.f, 0.f, 720.f, 1280.f});
    auto frame = g().CaptureFrame();
    ASSERT_TRUE(frame);
    // The middle of the screen, and most of the way out along both axes, shows the scene untouched.
    for (Vec2 at : {Vec2{360.f, 640.f}, Vec2{360.f, 640.f + 300.f}, Vec2{360.f + 150.f, 640.f}})
        EXPECT_TRUE(enginetest::Near(frame->At(at), grey, 0.02f)) << at.x << "," << at.y;
    // Edges and corners are strongly red.
    for (Vec2 at : {Vec2{4.f, 640.f}, Vec2{716.f, 640.f}, Vec2{360.f, 4.f}, Vec2{360.f, 1276.f}, Vec2{4.f, 4.f},
                    Vec2{716.f, 1276.f}}) {
        const Color c = frame->At(at);
        EXPECT_GT(c.r - c.g, 0.35f) << at.x << "," << at.y;
        EXPECT_GT(c.r - c.b, 0.3f) << at.x << "," << at.y;
    }
}

}  // namespace
