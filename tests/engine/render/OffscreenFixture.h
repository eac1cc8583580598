// Test fixture: an offscreen SDL target at 720 x 1280 with the software renderer, an engine with a main
// camera, and a temporary asset folder holding the SVG sprites a test writes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/sdl/SdlGraphics.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"

namespace enginetest {

// A square SVG filled with one colour.
inline std::string SolidSvg(const std::string& fill, int size = 64) {
    // The same size goes to the picture and to the rectangle, so no transparent edge is left. The
    // fill is pasted in unescaped and must be a plain SVG colour.
    std::string s = std::to_string(size);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + s + "\" height=\"" + s + "\"><rect width=\"" + s +
           "\" height=\"" + s + "\" fill=\"" + fill + "\"/></svg>";
}

// Top half one colour, bottom half another: shows which way up a sprite landed.
inline std::string TopBottomSvg(const std::string& top, const std::string& bottom) {
    // SVG y runs down, so the rectangle at y = 32 is the bottom half.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">"
           "<rect width=\"64\" height=\"32\" fill=\"" + top + "\"/>"
           "<rect y=\"32\" width=\"64\" height=\"32\" fill=\"" + bottom + "\"/></svg>";
}

// Left half one colour, right half another.
inline std::string LeftRightSvg(const std::string& left, const std::string& right) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">"
           "<rect width=\"32\" height=\"64\" fill=\"" + left + "\"/>"
           "<rect x=\"32\" width=\"32\" height=\"64\" fill=\"" + right + "\"/></svg>";
}

// Points the global Resources root at a fresh folder for its lifetime and puts the old root back
// at the end. Lifetimes must nest, because each object restores the root it found.
class TempAssets {
public:
    explicit TempAssets(const std::string& tag) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep test processes that run side by side out of each
        // other's folders.
        std::string name = tag + "-" + std::to_string(::getpid());
        // GoogleTest returns null here when no test is running, and the name then stays shorter.
        if (info) name += std::string("-") + info->test_suite_name() + "-" + info->name();
        // Names of parameterised tests contain slashes, which would otherwise turn into nested
        // folders.
        for (char& c : name)
            if (c == '/') c = '_';
        root_ = std::filesystem::temp_directory_path() / name;
        // Process ids are reused, so a folder left by an earlier run may still be there.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "Sprites");
        // Must be read before SetRoot replaces it.
        previousRoot_ = engine::Resources::Root();
        engine::Resources::SetRoot(root_.string());
    }
    ~TempAssets() {
        engine::Resources::SetRoot(previousRoot_);
        // The overload with an error code does not throw, as an exception leaving a destructor
        // would end the program.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // A copy would delete the folder and reset the root a second time.
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    // Writes <root>/<relative> (folders created).
    void Write(const std::string& relative, const std::string& text) const {
        auto path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete when Write returns.
        std::ofstream(path, std::ios::binary) << text;
    }
    // The label font from the build's assets, for text tests.
    void CopyFont() const {
        std::filesystem::create_directories(root_ / "Fonts");
        std::filesystem::copy_file(std::filesystem::path(ZORVALE_TEST_ASSETS) / "Fonts/DejaVuSans-Bold.ttf",
                                   root_ / "Fonts/DejaVuSans-Bold.ttf",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
    std::string previousRoot_;
};

class OffscreenTest : public ::testing::Test {
protected:
    // The asset root is set before the platform and renderer exist. If the platform cannot be
    // made, the assertion leaves SetUp early, GoogleTest skips the test body and still calls
    // TearDown, which copes with null pointers.
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        assets = std::make_unique<TempAssets>("zorvale-render");
        engine::SdlPlatform::Options options;
        options.offscreen = true;
        options.pace = false;
        platform = engine::SdlPlatform::Create(options);
        ASSERT_NE(platform, nullptr) << "the offscreen SDL target could not be created";
        renderer = std::make_unique<engine::RenderSystem>(eng, platform->graphics(), false);
        camera = eng.CreateGameObject("Main Camera")->AddComponent<engine::Camera>();
        camera->SetBackgroundColor(engine::Color::Black());
    }
    // Goes in reverse order of creation: the renderer was given the platform's graphics, so it has
    // to go before the platform.
    void TearDown() override {
        renderer.reset();
        platform.reset();
        assets.reset();
    }

    // The position is local, so it is a world position only when parent is null.
    engine::SpriteRenderer* AddSprite(const std::string& name, const std::string& sprite, engine::Vec3 pos,
                                      const std::string& layer = "Default", int order = 0,
                                      engine::Transform* parent = nullptr) {
        engine::GameObject* go = eng.CreateGameObject(name, parent);
        go->transform().SetLocalPosition(pos);
        auto* r = go->AddComponent<engine::SpriteRenderer>(sprite);
        r->SetSortingLayer(layer);
        r->SetOrderInLayer(order);
        return r;
    }

    // Draws the scene as it stands, without ticking the engine. A failed capture is recorded with
    // EXPECT, since ASSERT cannot be used in a function that returns a value, and an empty frame
    // comes back.
    engine::SdlGraphics::Frame RenderFrame() {
        renderer->Render();
        auto frame = platform->graphics().CaptureFrame();
        EXPECT_TRUE(frame.has_value());
        return frame ? *frame : engine::SdlGraphics::Frame{};
    }

    // Declared first and so destroyed last, after the renderer that was built on it.
    engine::Engine eng;
    std::unique_ptr<TempAssets> assets;
    std::unique_ptr<engine::SdlPlatform> platform;
    std::unique_ptr<engine::RenderSystem> renderer;
    // Not owned here: the object belongs to eng. Null until SetUp has got past the platform check.
    engine::Camera* camera = nullptr;
};

// Colour comparison with room for antialiasing and 8-bit rounding.
inline ::testing::AssertionResult Near(engine::Color seen, engine::Color want, float tolerance = 0.03f) {
    // Works per channel on the 0 to 1 scale: 0.03 allows about 7 steps of 255. Alpha is not
    // compared.
    auto close = [&](float a, float b) { return std::abs(a - b) <= tolerance; };
    if (close(seen.r, want.r) && close(seen.g, want.g) && close(seen.b, want.b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "saw rgb(" << int(seen.R8()) << "," << int(seen.G8()) << ","
                                         << int(seen.B8()) << ") wanted rgb(" << int(want.R8()) << ","
                                         << int(want.G8()) << "," << int(want.B8()) << ")";
}

}  // namespace enginetest
