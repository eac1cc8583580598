// Every label of the game reads at the smallest window: each scene the game registers is built and played
// into (the pet choice, the board, a battle), every template it registers is made on the board and left to
// settle, and the desktop ad cards are shown; then every engine::Text among them, hidden ones included, must
// have a font size that, times the scale it is drawn at, is at least Graphics::kMinFontSize, and the text it
// holds, laid out in the real label font, must stay inside its box. A new label that is too small, or a label
// raised past its box, fails here by its path.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/sdl/SdlGraphics.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Singleton.h"
#include "game/battle/BattleController.h"
#include "game/data/ZVConfig.h"
#include "game/shell/DesktopAdCard.h"
#include "tests/game/GameFixture.h"

namespace Zorvale::testing {
namespace {

using engine::Graphics;

// A laid-out line may stand past its box by a rounding pixel or two before it shows.
constexpr float kFitTolerance = 2.f;

std::string PathOf(const engine::Transform& t) {
    std::string path = t.gameObject().Name();
    for (const engine::Transform* p = t.Parent(); p; p = p->Parent()) path = p->gameObject().Name() + "/" + path;
    return path;
}

class LegibleLabels : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::SdlPlatform::Options options;
        options.offscreen = true;
        options.pace = false;
        target_ = engine::SdlPlatform::Create(options);
        ASSERT_NE(target_, nullptr);
    }
    // The labels hold textures of the target's renderer: they go first.
    void TearDown() override {
        GameFixture::TearDown();
        target_.reset();
    }

    // Checks every label under t (inactive ones too); `where` names the scene or template in the message.
    void Check(const engine::Transform& t, const std::string& where) {
        for (engine::Text* text : t.gameObject().GetComponents<engine::Text>()) CheckLabel(*text, where);
        for (const engine::Transform* child : t.Children()) Check(*child, where);
    }
    void CheckAllRoots(const std::string& where) {
        const std::vector<engine::Transform*> roots = engine().Roots();
        for (const engine::Transform* root : roots) Check(*root, where);
    }

    void CheckLabel(engine::Text& text, const std::string& where) {
        ++checked_;
        const std::string path = PathOf(text.transform());
        const float scale = std::fabs(text.transform().LossyScale().y);
        EXPECT_GT(scale, 0.f) << where << ": " << path << " is drawn at scale 0 when checked (step until it shows)";
        if (scale > 0.f) {
            EXPECT_GE(static_cast<float>(text.FontSize()) * scale + 1e-3f, static_cast<float>(Graphics::kMinFontSize))
                << where << ": " << path << " \"" << text.GetText() << "\" has font size " << text.FontSize()
                << " at scale " << scale << ", under the smallest legible size " << Graphics::kMinFontSize;
        }
        if (text.GetText().empty() || !text.rectTransform()) return;
        text.Layout(target_->graphics());
        const engine::Vec2 box = text.rectTransform()->Size();
        const engine::Vec2 extent = text.TextExtent();
        EXPECT_LE(extent.x, box.x + kFitTolerance)
            << where << ": " << path << " \"" << text.GetText() << "\" is " << extent.x << " wide in a box of " << box.x;
        // A line is taller than its glyphs by the font's leading and the outline, which may stand out of the
        // box; a wrapped line more may not.
        EXPECT_LE(extent.y, box.y + Leading(text) + kFitTolerance)
            << where << ": " << path << " \"" << text.GetText() << "\" is " << extent.y << " high in a box of " << box.y
            << (text.WordWrap() ? " (wrapped)" : "");
    }

    // How much taller than the font size one line of the label is.
    float Leading(const engine::Text& text) {
        engine::TextStyle style;
        style.pixelSize = text.FontSize();
        style.outline = text.Outline();
        const std::shared_ptr<engine::Texture> line = target_->graphics().Text("0", style);
        return line ? static_cast<float>(line->Height() - text.FontSize()) : 0.f;
    }

    std::unique_ptr<engine::SdlPlatform> target_;
    int checked_ = 0;
};

TEST_F(LegibleLabels, EveryLabelOfEverySceneAndTemplateIsLargeEnoughForTheSmallestWindowAndFitsItsBox) {
    std::set<std::string> scenes;
    // The start scene and a new player's pet choice over the board.
    BootToTraining();
    ASSERT_TRUE(StepUntil([this] { return engine().Find("card@Pet3") != nullptr; }, 1.0));
    StepSeconds(1.0);
    scenes.insert(GameScenes::kStartScene);
    CheckAllRoots("pet choice");

    // The board with an item on it, the guide pointing.
    ASSERT_TRUE(Tap("card@Pet3"));
    StepSeconds(0.4);
    ASSERT_TRUE(Tap("btnConfirm"));
    StepSeconds(1.2);
    ASSERT_TRUE(Tap("btnCreateFood"));
    StepSeconds(1.5);
    scenes.insert(engine().scenes().ActiveScene());
    CheckAllRoots("training");

    // Every template, made on the board's canvas the way its user makes it, once it has settled.
    engine::Transform* canvas = &engine().Find("CanvasUIMenu")->transform();
    const std::vector<std::string> templates = engine().TemplatePaths();
    ASSERT_FALSE(templates.empty());
    for (const std::string& path : templates) {
        engine::GameObject* made = engine().Instantiate(path, canvas);
        ASSERT_NE(made, nullptr) << path;
        const engine::Ref<engine::GameObject> ref(made);
        StepSeconds(1.5);
        ASSERT_TRUE(ref) << path << " went before it could be checked";
        Check(made->transform(), path);
        engine().DestroyImmediate(made);
    }

    // The desktop ads' cards.
    for (engine::GameObject* card : {DesktopAdCard::CreateBanner(engine()), DesktopAdCard::CreateInterstitial(engine())}) {
        Check(card->transform(), card->Name());
        engine().DestroyImmediate(card);
    }

    // A battle at its first round: the HUD and both stat panels with the pets' numbers.
    KLOFramework::Singleton<BattleController>::instance()->StartMap(1);
    ASSERT_TRUE(StepUntil([this] { return engine().scenes().ActiveScene() == ZVConfig::CONST::SCENE_BATTLE_NAME; }, 5.0));
    StepSeconds(3.0);
    scenes.insert(engine().scenes().ActiveScene());
    CheckAllRoots("battle");

    const std::vector<std::string> registered = engine().scenes().Names();
    EXPECT_EQ(scenes, std::set<std::string>(registered.begin(), registered.end()))
        << "a scene the game registers is not played into here";
    EXPECT_GT(checked_, 100);
}

}  // namespace
}  // namespace Zorvale::testing
