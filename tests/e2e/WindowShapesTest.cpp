// The game in an SDL window of each shape a player may have (phones of 9 : 16 to 9 : 21, a tablet's 3 : 4,
// a square and a landscape window), played through SDL's own mouse events: every HUD button opens its
// popup and that popup's close button closes it, a bought food lands on the board and is dragged to
// another slot. The screen follows each shape (or has bars past the limits), and each tap lands on what is
// under it there.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/automation/ObjectLocator.h"
#include "engine/core/Engine.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/sdl/SdlGraphics.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/UiSystem.h"
#include "game/scenes/GameScenes.h"
#include "tests/e2e/BinaryRun.h"

namespace {

namespace fs = std::filesystem;

struct Shape {
    const char* name;
    int w, h;
    float screenW, screenH;  // the screen it must give
};

class WindowGame {
public:
    WindowGame(const fs::path& saveDir, int w, int h) : w_(w), h_(h) {
        engine::Resources::SetRoot(ZORVALE_TEST_ASSETS);
        engine::Random::Global().Seed(5);
        engine::LocalClock::Global().Set(engine::DateTime(2027, 2, 3, 19, 45, 10, 0, 60));
        store_ = std::move(engine::PreferenceStore::Open(saveDir.string()).store);
        engine::SdlPlatform::Options o;
        o.offscreen = true;
        o.pace = false;
        o.windowWidth = w;
        o.windowHeight = h;
        platform_ = engine::SdlPlatform::Create(o);
        if (!store_ || !platform_) return;
        platform_->Attach(engine_);
        ui_ = std::make_unique<engine::UiSystem>(engine_);
        audio_ = std::make_unique<engine::AudioSystem>();
        Zorvale::GameScenes::Register(engine_, *store_);
        engine_.scenes().LoadScene(Zorvale::GameScenes::kStartScene);
    }
    ~WindowGame() {
        if (ui_) Zorvale::GameScenes::DestroyAll(engine_);
        if (platform_) platform_->Detach();
        ui_.reset();
        audio_.reset();
        platform_.reset();
    }
    bool Ok() const { return store_ && platform_; }
    engine::Engine& engine() { return engine_; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.Tick(1.f / 60.f);
    }
    // Steps up to `seconds` of game time until the object is shown (or, with shown false, gone).
    bool WaitFor(const std::string& name, bool shown = true, float seconds = 4.f) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) {
            if ((engine_.Find(name) != nullptr) == shown) return true;
            Frames(1);
        }
        return (engine_.Find(name) != nullptr) == shown;
    }
    // Where a logical point is in the window: the screen the window's shape gives, letterboxed into it.
    SDL_Point Pixel(engine::Vec2 logical) const {
        const engine::Rect s = engine::Screen::ForOutput(w_, h_).Bounds();
        const float scale = std::min(static_cast<float>(w_) / s.width, static_cast<float>(h_) / s.height);
        const float left = (static_cast<float>(w_) - s.width * scale) / 2.f;
        const float top = (static_cast<float>(h_) - s.height * scale) / 2.f;
        return {static_cast<int>(left + (logical.x - s.x) * scale), static_cast<int>(top + (s.yMax() - logical.y) * scale)};
    }
    std::optional<SDL_Point> PixelOf(const std::string& name) {
        auto p = engine::ObjectLocator::ScreenPointOf(engine_, name);
        if (!p) return std::nullopt;
        return Pixel(*p);
    }
    void Mouse(Uint32 type, SDL_Point at) {
        SDL_Event e{};
        e.type = type;
        const Uint32 window = SDL_GetWindowID(platform_->window());
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = window;
            e.motion.state = SDL_BUTTON_LMASK;
            e.motion.x = at.x;
            e.motion.y = at.y;
        } else {
            e.button.windowID = window;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = at.x;
            e.button.y = at.y;
        }
        SDL_PushEvent(&e);
    }
    ::testing::AssertionResult Tap(const std::string& name) {
        auto at = PixelOf(name);
        if (!at) return ::testing::AssertionFailure() << name << " is not on screen";
        Mouse(SDL_MOUSEBUTTONDOWN, *at);
        Frames(2);
        Mouse(SDL_MOUSEBUTTONUP, *at);
        Frames(2);
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult Drag(const std::string& from, const std::string& to) {
        auto a = PixelOf(from), b = PixelOf(to);
        if (!a || !b) return ::testing::AssertionFailure() << from << " or " << to << " is not on screen";
        Mouse(SDL_MOUSEBUTTONDOWN, *a);
        Frames(2);
        for (int i = 1; i <= 12; ++i) {
            Mouse(SDL_MOUSEMOTION, {a->x + (b->x - a->x) * i / 12, a->y + (b->y - a->y) * i / 12});
            Frames(1);
        }
        Mouse(SDL_MOUSEBUTTONUP, *b);
        Frames(2);
        return ::testing::AssertionSuccess();
    }
    const engine::Screen& screen() const { return engine_.screen(); }

private:
    int w_, h_;
    std::unique_ptr<engine::PreferenceStore> store_;
    engine::Engine engine_;
    std::unique_ptr<engine::SdlPlatform> platform_;
    std::unique_ptr<engine::UiSystem> ui_;
    std::unique_ptr<engine::AudioSystem> audio_;
};

TEST(WindowShapes, EveryHudButtonEveryCloseButtonABoardSlotAndADragAnswerAtEveryShape) {
    const Shape shapes[] = {
        {"9:16", 450, 800, 720.f, 1280.f},   {"9:19.5", 400, 867, 720.f, 1560.f}, {"9:21", 400, 933, 720.f, 1680.f},
        {"3:4", 600, 800, 960.f, 1280.f},    {"1:1", 800, 800, 960.f, 1280.f},    {"16:9", 1280, 720, 960.f, 1280.f},
    };
    const std::string previousRoot = engine::Resources::Root();
    const engine::DateTime previousNow = engine::LocalClock::Global().Now();
    engine::Log::SetStderrEnabled(false);
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        e2e::TempDir dir("zorvale-window-shapes");
        WindowGame game(dir.path, shape.w, shape.h);
        ASSERT_TRUE(game.Ok());
        game.Frames(2);
        EXPECT_EQ(game.screen().Width(), shape.screenW);
        EXPECT_EQ(game.screen().Height(), shape.screenH);

        ASSERT_TRUE(game.WaitFor("card@Pet3"));
        game.Frames(30);
        ASSERT_TRUE(game.Tap("card@Pet3"));
        ASSERT_TRUE(game.Tap("btnConfirm"));
        ASSERT_TRUE(game.WaitFor("btnConfirm", false)) << "the pet choice did not close";
        game.Frames(60);

        // Each button of the top bar, the sides and the bottom row opens a popup its close button closes.
        for (const char* button : {"btnSetting", "btnBuyFood", "btnUpgrade", "btnQuest", "btnBattle", "btnAutoMerge"}) {
            SCOPED_TRACE(button);
            ASSERT_TRUE(game.Tap(button));
            ASSERT_TRUE(game.WaitFor("btnClose")) << "no popup opened";
            game.Frames(40);
            ASSERT_TRUE(game.Tap("btnClose"));
            ASSERT_TRUE(game.WaitFor("btnClose", false)) << "the popup did not close";
            game.Frames(20);
        }

        // Food bought lands on the board; dragged onto an empty slot, it moves there.
        ASSERT_TRUE(game.Tap("btnCreateFood"));
        ASSERT_TRUE(game.WaitFor("food@0")) << "no food on the board";
        game.Frames(40);
        ASSERT_EQ(game.engine().Find("food@7"), nullptr);
        ASSERT_TRUE(game.Drag("food@0", "slot@7"));
        EXPECT_TRUE(game.WaitFor("food@7")) << "the food did not move to the slot it was dropped on";
        EXPECT_TRUE(game.WaitFor("food@0", false));
    }
    engine::Log::SetStderrEnabled(true);
    engine::Resources::SetRoot(previousRoot);
    engine::LocalClock::Global().Set(previousNow);
}

}  // namespace
