// The shape, effect and view templates: one per model id and effect id, built as the pet component and
// the popup manager expect, on the shipped art; and the 18 shapes drawn standing in a grid.
#include "game/battle/PetShapes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/sdl/SdlGraphics.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteFile.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "game/battle/BattleFeature.h"
#include "game/battle/PetShape.h"
#include "game/shell/GameRegistry.h"
#include "game/shell/SceneConstants.h"
#include "tests/game/battle/BattleFixture.h"

namespace Zorvale::testing {
namespace {

// Templates are found by id through the fixture's popup manager, instantiated into the fixture's
// engine, inspected and destroyed again before the next id. The registration test fills a second
// registry and compares its path lists with those the manager already holds. The grid test at the
// end stands apart from the fixture: it sets up its own engine, platform and renderer, places the
// shapes, runs one tick, renders, and then reads pixels back from the captured frame.
class PetShapesTest : public BattleFixture {};

TEST_F(PetShapesTest, EighteenShapesByModelIdWithFeetAtTheOrigin) {
    const auto ids = PetModelIds();
    ASSERT_EQ(ids.size(), 18u);
    EXPECT_EQ(ids.front(), "Pet1_1");
    EXPECT_EQ(ids.back(), "Pet6_3");
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        const engine::Template* tmpl = popups_->GetPetShape(id);
        ASSERT_NE(tmpl, nullptr);
        EXPECT_EQ(tmpl->name, id);
        engine::GameObject* go = engine().Instantiate(*tmpl);
        auto* shape = go->GetComponent<PetShape>();
        ASSERT_NE(shape, nullptr);
        ASSERT_TRUE(shape->animator);
        EXPECT_TRUE(shape->sortingGroup);
        EXPECT_EQ(shape->sortingGroup->SortingLayerName(), "Pet");

        engine::Animator& animator = *shape->animator;
        ASSERT_NE(animator.Visual(), nullptr);
        EXPECT_EQ(animator.CurrentStateName(), "Idle");
        // Idle is a loop of 1 s and Attack a single run of 0.6 s. The attack and eat tests of the
        // pet component time their steps around that 0.6 s.
        EXPECT_FLOAT_EQ(animator.CurrentStateLength(), 1.f);
        EXPECT_TRUE(animator.CurrentStateLoops());
        ASSERT_TRUE(animator.Play("Attack"));
        EXPECT_FLOAT_EQ(animator.CurrentStateLength(), 0.6f);
        EXPECT_FALSE(animator.CurrentStateLoops());

        // The sprite's file exists at the form's canvas size, and its centre is lifted so that the
        // feet (28 px above the bottom edge) land on the shape's origin.
        auto* sprite = go->GetComponentInChildren<engine::SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->Sprite(), "Sprites/Pets/" + id);
        auto file = engine::SpriteFile::Resolve(sprite->Sprite());
        ASSERT_TRUE(file);
        auto size = engine::SpriteFile::NaturalSize(*file);
        ASSERT_TRUE(size);
        // The form is the last character of the id, so "Pet6_3" gives '3' - '0' = 3. This works
        // for single-digit forms.
        const int form = id.back() - '0';
        EXPECT_FLOAT_EQ(size->y, static_cast<float>(PetShapeCanvasPixels(form)));
        // The sprite hangs by its centre, and 64 px make one world unit. From the centre, go down
        // half the height and up 28 px to reach the feet. A canvas 128 px high would need its
        // centre at 1 - 0.4375 = 0.5625. The sum holds because the shape is unscaled and stands at
        // the origin.
        const float feet = sprite->transform().Position().y - size->y * 0.5f / 64.f + 28.f / 64.f;
        EXPECT_NEAR(feet, 0.f, 1e-5f);
        engine().DestroyImmediate(go);
    }
}

TEST_F(PetShapesTest, BulletsExplosionsAndTheHitFlashAreFoundByTheirIds) {
    for (int p = 1; p <= 6; ++p) {
        for (const std::string& id : {"Bullet_Pet" + std::to_string(p), "Explosion_Pet" + std::to_string(p)}) {
            SCOPED_TRACE(id);
            // Searching backwards from position 0 can match at the very start alone, so this is a
            // prefix test: "Bullet_Pet3" goes to GetBullet and "Explosion_Pet3" to GetExplose.
            const engine::Template* tmpl =
                id.rfind("Bullet", 0) == 0 ? popups_->GetBullet(id) : popups_->GetExplose(id);
            ASSERT_NE(tmpl, nullptr);
            engine::GameObject* go = engine().Instantiate(*tmpl);
            EXPECT_EQ(go->Name(), id);
            auto* sprite = go->GetComponentInChildren<engine::SpriteRenderer>();
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->SortingLayerName(), "Effects");
            EXPECT_TRUE(engine::SpriteFile::Resolve(sprite->Sprite()));
            engine().DestroyImmediate(go);
        }
    }
    // The flash and the four templates below are held as paths rather than found by id, so each
    // path must also resolve in the engine.
    EXPECT_EQ(popups_->hitFlashTemplate, kHitFlashTemplatePath);
    EXPECT_NE(engine().FindTemplate(popups_->hitFlashTemplate), nullptr);
    for (const std::string& path :
         {popups_->petTemplate, popups_->diceTemplate, popups_->shotEffectTemplate, popups_->textViewTemplate})
        EXPECT_NE(engine().FindTemplate(path), nullptr) << path;
}

TEST_F(PetShapesTest, RegisteringTwiceListsEachPathOnce) {
    GameRegistry registry(engine());
    BattleFeature::Register(registry);
    // Taken as a copy: a reference would follow the second registration, and the comparisons below
    // would then hold a list against itself.
    const PopupAssets once = registry.assets();
    BattleFeature::Register(registry);
    EXPECT_EQ(registry.assets().shapeTemplates, once.shapeTemplates);
    EXPECT_EQ(registry.assets().bulletTemplates, once.bulletTemplates);
    EXPECT_EQ(registry.assets().explosionTemplates, once.explosionTemplates);
    // Without a fixed count, two equally empty lists would pass the comparisons above.
    EXPECT_EQ(once.shapeTemplates.size(), 18u);
    // The running game's manager started from the same catalogue.
    EXPECT_EQ(popups_->shapeTemplates, once.shapeTemplates);
}

// The 18 shapes in a grid, rows by pet and columns by form, drawn offscreen. Each shape must draw over
// the point just above its feet. With ZORVALE_SHOT_DIR set, the frame is written there as pet_shapes.png.
TEST(PetShapesRender, EighteenShapesStandInAGrid) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The resource root is shared by the whole process, so it is remembered here and put back for
    // the tests that follow. The inner block ends first, so the engine and renderer are gone
    // before the root changes.
    const std::string previousRoot = engine::Resources::Root();
    engine::Resources::SetRoot(ZORVALE_TEST_ASSETS);
    {
        engine::Engine eng;
        engine::SdlPlatform::Options options;
        options.offscreen = true;
        options.pace = false;
        auto platform = engine::SdlPlatform::Create(options);
        ASSERT_NE(platform, nullptr);
        engine::RenderSystem renderer(eng, platform->graphics(), false);
        auto* camera = eng.CreateGameObject("Main Camera")->AddComponent<engine::Camera>();
        // Kept in a variable because the pixel check below measures each sample against it.
        const engine::Color background = engine::Color::FromRGBA8(0xFF, 0xF4, 0xE0);
        camera->SetBackgroundColor(background);
        GameRegistry registry(eng);
        BattleFeature::Register(registry);

        constexpr float kScale = 0.5f;
        constexpr float kColumnWidth = 3.6f;
        constexpr float kRowHeight = 3.2f;
        constexpr float kTopFeetY = 7.f;
        const auto ids = PetModelIds();
        std::vector<engine::Vec3> feet;
        for (size_t i = 0; i < ids.size(); ++i) {
            // The ids run pet by pet with three forms each, so index 7 is row 2, column 1, and its
            // feet stand at x = 0, y = 7 - 6.4 = 0.6.
            const int row = static_cast<int>(i) / 3, column = static_cast<int>(i) % 3;
            engine::Vec3 at{(static_cast<float>(column) - 1.f) * kColumnWidth,
                            kTopFeetY - kRowHeight * static_cast<float>(row), 0.f};
            engine::GameObject* go = eng.Instantiate(std::string(SceneConstants::kShapePath) + ids[i]);
            ASSERT_NE(go, nullptr) << ids[i];
            go->transform().SetPosition(at);
            go->transform().SetLocalScale({kScale, kScale, 1.f});
            feet.push_back(at);
        }
        eng.Tick(1.f / 60.f);
        renderer.Render();
        auto frame = platform->graphics().CaptureFrame();
        ASSERT_TRUE(frame);
        for (size_t i = 0; i < feet.size(); ++i) {
            bool drawn = false;
            // Samples climb from 0.3 above the feet in steps of 0.15 and stop at the first hit, so
            // a transparent gap at one height does not fail the shape.
            for (float up = 0.3f; up <= 1.2f && !drawn; up += 0.15f) {
                engine::Vec3 s = camera->WorldToScreenPoint(feet[i] + engine::Vec3{0.f, up, 0.f});
                engine::Color c = frame->At({s.x, s.y});
                // The three channel differences are added up: 0.04 in each makes 0.12 and counts
                // as drawn, while a small rounding difference stays under the limit.
                const float diff =
                    std::abs(c.r - background.r) + std::abs(c.g - background.g) + std::abs(c.b - background.b);
                drawn = diff > 0.1f;
            }
            EXPECT_TRUE(drawn) << ids[i] << " draws nothing above its feet";
        }
        if (const char* dir = std::getenv("ZORVALE_SHOT_DIR")) {
            EXPECT_TRUE(platform->graphics().SaveScreenshot(std::string(dir) + "/pet_shapes.png"));
        }
    }
    engine::Resources::SetRoot(previousRoot);
}

}  // namespace
}  // namespace Zorvale::testing
