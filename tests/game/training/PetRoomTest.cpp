// Room for the training pet: every form of every pet, drawn as the game draws its art and breathing as
// its idle animation moves it, stands clear below the name ribbon over it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteFile.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/PetShapes.h"
#include "tests/game/training/TrainingFixture.h"

namespace Zorvale::testing {
namespace {

// A pixel this opaque is drawn: the faintest edge of an outline or a glow counts.
constexpr Uint8 kDrawnAlpha = 8;
// Clear air between the highest point of a form and the ribbon's lower edge, in screen pixels.
constexpr float kGapPixels = 3.f;

// The highest drawn row of an art file rasterised at its natural size, by SDL_image as the game does;
// nullopt when it cannot be read or draws nothing.
std::optional<int> TopDrawnRow(const std::string& sprite) {
    const std::optional<std::string> file = engine::SpriteFile::Resolve(sprite);
    if (!file) return std::nullopt;
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(IMG_Load(file->c_str()), SDL_FreeSurface);
    if (!loaded) return std::nullopt;
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> pixels(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0), SDL_FreeSurface);
    if (!pixels) return std::nullopt;
    for (int y = 0; y < pixels->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch);
        for (int x = 0; x < pixels->w; ++x)
            if ((row[x] >> 24) >= kDrawnAlpha) return y;
    }
    return std::nullopt;
}

class PetRoomTest : public TrainingFixture {};

TEST_F(PetRoomTest, EveryFormStandsClearBelowTheNameRibbon) {
    StartWithPet("Pet1");
    engine::GameObject* plate = engine().Find("petNamePlate");
    ASSERT_NE(plate, nullptr);
    const float ribbonBottom = plate->GetComponent<engine::RectTransform>()->GetWorldRect().y;
    const engine::Vec3 feet = board()->map()->petPos->transform().Position();
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);

    for (const std::string& id : PetModelIds()) {
        SCOPED_TRACE(id);
        const std::optional<int> top = TopDrawnRow("Sprites/Pets/" + id);
        ASSERT_TRUE(top);
        const float canvas = static_cast<float>(PetShapeCanvasPixels(PetShapeForm(id)));
        // How far the art reaches above the feet, in world units, at rest.
        const float reach = (canvas - kPetFeetFromBottomPx - static_cast<float>(*top)) /
                            engine::SpriteRenderer::kPixelsPerUnit;

        // The shape where the training pet stands, through one whole idle breath.
        engine::GameObject* shape = engine().Instantiate(PetShapePath(id));
        ASSERT_NE(shape, nullptr);
        shape->transform().SetPosition(feet);
        engine::GameObject* visual = shape->GetComponent<engine::Animator>()->Visual();
        ASSERT_NE(visual, nullptr);
        float highest = -1e9f;
        for (int frame = 0; frame <= 60; ++frame) {
            const engine::Transform& v = visual->transform();
            highest = std::max(highest, v.Position().y + v.LocalScale().y * reach);
            Step();
        }
        engine().DestroyImmediate(shape);

        const float highestOnScreen = camera->WorldToScreenPoint({feet.x, highest, 0.f}).y;
        EXPECT_LE(highestOnScreen, ribbonBottom - kGapPixels)
            << "reaches " << highestOnScreen - (ribbonBottom - kGapPixels) << " px too high";
    }
}

}  // namespace
}  // namespace Zorvale::testing
