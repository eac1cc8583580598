// World rendering read back from the offscreen target: placement, orientation, tint, layers, orders,
// sorting groups, culling of what should not show, and the overlay passes.
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/SortingGroup.h"
#include "tests/engine/render/OffscreenFixture.h"

using namespace engine;
using enginetest::Near;

namespace {

const Color kRed{1.f, 0.f, 0.f};
const Color kGreen{0.f, 1.f, 0.f};
const Color kBlue{0.f, 0.f, 1.f};
const Color kWhite{1.f, 1.f, 1.f};
const Color kBlack{0.f, 0.f, 0.f};

class RenderSystemScreenshot : public enginetest::OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        assets->Write("Sprites/Red.svg", enginetest::SolidSvg("#FF0000"));
        assets->Write("Sprites/Blue.svg", enginetest::SolidSvg("#0000FF"));
        assets->Write("Sprites/Green.svg", enginetest::SolidSvg("#00FF00"));
        assets->Write("Sprites/White.svg", enginetest::SolidSvg("#FFFFFF"));
        assets->Write("Sprites/UpDown.svg", enginetest::TopBottomSvg("#00FF00", "#0000FF"));
        assets->Write("Sprites/LeftRight.svg", enginetest::LeftRightSvg("#FF0000", "#0000FF"));
    }
};

TEST_F(RenderSystemScreenshot, SpritesLandWhereTheCameraPutsThemAtTheirNaturalSize) {
    AddSprite("red", "Sprites/Red", {0.f, 0.f, 0.f});
    AddSprite("blue", "Sprites/Blue", {2.f, 3.f, 0.f});
    auto frame = RenderFrame();
    // 64 px at the centre of the screen.
    EXPECT_TRUE(Near(frame.At({360.f, 640.f}), kRed));
    EXPECT_TRUE(Near(frame.At({330.f, 610.f}), kRed));
    EXPECT_TRUE(Near(frame.At({390.f, 670.f}), kRed));
    EXPECT_TRUE(Near(frame.At({320.f, 640.f}), kBlack));
    EXPECT_TRUE(Near(frame.At({360.f, 680.f}), kBlack));
    // (2, 3) units from the centre: 128 px right, 192 px up.
    EXPECT_TRUE(Near(frame.At({488.f, 832.f}), kBlue));
    EXPECT_TRUE(Near(frame.At({488.f, 760.f}), kBlack));
    EXPECT_EQ(renderer->LastStats().spritesDrawn, 2);
}

TEST_F(RenderSystemScreenshot, YIsUpAndFlipsRotationAndSizeApply) {
    // Top half green, bottom half blue.
    AddSprite("plain", "Sprites/UpDown", {-3.f, -5.f, 0.f});                 // centre (168, 320)
    AddSprite("flipped", "Sprites/UpDown", {3.f, -5.f, 0.f})->SetFlipY(true);  // centre (552, 320)
    // Left half red, right half blue.
    AddSprite("mirrored", "Sprites/LeftRight", {-3.f, 5.f, 0.f})->SetFlipX(true);  // centre (168, 960)
    auto* turned = AddSprite("turned", "Sprites/LeftRight", {3.f, 5.f, 0.f});     // centre (552, 960)
    turned->transform().SetLocalEulerAngles({0.f, 0.f, 90.f});
    auto* wide = AddSprite("wide", "Sprites/Red", {0.f, 0.f, 0.f});
    wide->SetSize(Vec2{3.f, 0.5f});  // 192 x 32 px
    auto frame = RenderFrame();

    EXPECT_TRUE(Near(frame.At({168.f, 340.f}), kGreen));
    EXPECT_TRUE(Near(frame.At({168.f, 300.f}), kBlue));
    EXPECT_TRUE(Near(frame.At({552.f, 340.f}), kBlue));
    EXPECT_TRUE(Near(frame.At({552.f, 300.f}), kGreen));
    EXPECT_TRUE(Near(frame.At({148.f, 960.f}), kBlue));
    EXPECT_TRUE(Near(frame.At({188.f, 960.f}), kRed));
    // A quarter turn counter-clockwise carries the left (red) half down.
    EXPECT_TRUE(Near(frame.At({552.f, 940.f}), kRed));
    EXPECT_TRUE(Near(frame.At({552.f, 980.f}), kBlue));
    EXPECT_TRUE(Near(frame.At({360.f - 90.f, 640.f}), kRed));
    EXPECT_TRUE(Near(frame.At({360.f, 640.f + 24.f}), kBlack));
}

TEST_F(RenderSystemScreenshot, NegativeScaleMirrorsAndParentScaleSizes) {
    GameObject* parent = eng.CreateGameObject("parent");
    parent->transform().SetLocalScale({2.f, 2.f, 1.f});
    parent->transform().SetLocalPosition({0.f, -5.f, 0.f});
    AddSprite("child", "Sprites/LeftRight", {0.f, 0.f, 0.f}, "Default", 0, &parent->transform())
        ->transform()
        .SetLocalScale({-1.f, 1.f, 1.f});
    auto frame = RenderFrame();
    // 128 px wide at (360, 320), mirrored: blue on the left.
    EXPECT_TRUE(Near(frame.At({360.f - 60.f, 320.f}), kBlue));
    EXPECT_TRUE(Near(frame.At({360.f + 60.f, 320.f}), kRed));
    EXPECT_TRUE(Near(frame.At({360.f + 70.f, 320.f}), kBlack));
}

TEST_F(RenderSystemScreenshot, ColourTintsAndAlphaBlends) {
    AddSprite("tinted", "Sprites/White", {-2.f, 0.f, 0.f})->SetColor(kGreen);
    AddSprite("faded", "Sprites/White", {2.f, 0.f, 0.f})->SetColor(kWhite.WithAlpha(0.5f));
    AddSprite("invisible", "Sprites/Red", {0.f, 4.f, 0.f})->SetColor(kRed.WithAlpha(0.f));
    auto frame = RenderFrame();
    EXPECT_TRUE(Near(frame.At({232.f, 640.f}), kGreen));
    EXPECT_TRUE(Near(frame.At({488.f, 640.f}), Color(0.5f, 0.5f, 0.5f), 0.04f));
    EXPECT_TRUE(Near(frame.At({360.f, 896.f}), kBlack));
}

TEST_F(RenderSystemScreenshot, HigherLayerCoversLowerWhateverTheOrderOrHierarchy) {
    AddSprite("pet", "Sprites/Red", {0.f, 0.f, 0.f}, "Pet", -50);
    AddSprite("board", "Sprites/Blue", {0.f, 0.f, 0.f}, "Board", 100);
    // Same layer: order decides, then the later object in the hierarchy.
    AddSprite("high", "Sprites/Green", {3.f, 0.f, 0.f}, "Effects", 2);
    AddSprite("low", "Sprites/Blue", {3.f, 0.f, 0.f}, "Effects", 1);
    AddSprite("first", "Sprites/Blue", {-3.f, 0.f, 0.f}, "HUD", 0);
    AddSprite("second", "Sprites/Red", {-3.f, 0.f, 0.f}, "HUD", 0);
    auto frame = RenderFrame();
    EXPECT_TRUE(Near(frame.At({360.f, 640.f}), kRed));
    EXPECT_TRUE(Near(frame.At({360.f + 192.f, 640.f}), kGreen));
    EXPECT_TRUE(Near(frame.At({360.f - 192.f, 640.f}), kRed));
}

TEST_F(RenderSystemScreenshot, SortingGroupDrawsItsChildrenTogether) {
    // Group at order 0 holding a child at order 10; a sprite at order 5 between them stays on top of
    // the whole group. Inside the group the child's own order still counts.
    GameObject* group = eng.CreateGameObject("group");
    auto* sg = group->AddComponent<SortingGroup>();
    sg->SetSortingLayer("Board");
    sg->SetSortingOrder(0);
    AddSprite("inner-high", "Sprites/Green", {0.f, 0.f, 0.f}, "Board", 10, &group->transform());
    AddSprite("inner-low", "Sprites/Red", {1.5f, 0.f, 0.f}, "Board", 20, &group->transform());
    AddSprite("inner-top", "Sprites/Green", {1.5f, 0.f, 0.f}, "Board", 30, &group->transform());
    AddSprite("between", "Sprites/Blue", {0.f, 0.f, 0.f}, "Board", 5);

    auto frame = RenderFrame();
    EXPECT_TRUE(Near(frame.At({360.f, 640.f}), kBlue));
    EXPECT_TRUE(Near(frame.At({360.f + 96.f, 640.f}), kGreen));

    // Without the group the child's order 10 wins over 5: the group was what kept it below.
    sg->SetEnabled(false);
    frame = RenderFrame();
    EXPECT_TRUE(Near(frame.At({360.f, 640.f}), kGreen));

    // The group's own layer places all of it above a higher-order sprite of a lower layer.
    sg->SetEnabled(true);
    sg->SetSortingLayer("Effects");
    AddSprite("below", "Sprites/Red", {0.f, 0.f, 0.f}, "Pet", 1000);
    frame = RenderFrame();
    EXPECT_TRUE(Near(frame.At({360.f, 640.f}), kGreen));
}

TEST_F(RenderSystemScreenshot, NestedGroupsSortInsideTheirParentGroup) {
    GameObject* outer = eng.CreateGameObject("outer");
    outer->AddComponent<SortingGroup>()->SetSortingOrder(1);
    GameObject* inner = eng.CreateGameObject("inner", &outer->transform());
    inner->AddComponent<SortingGroup>()->SetSortingOrder(-5);
    AddSprite("deep", "Sprites/Green", {0.f, 0.f, 0.f}, "HUD", 99, &inner->transform());
    AddSprite("shallow", "Sprites/Red", {0.f, 0.f, 0.f}, "Default", 0, &outer->transform());
    AddSprite("outside", "Sprites/Blue", {0.f, 0.f, 0.f}, "Default", 2);
    auto frame = RenderFrame();
    // outside (order 2) covers the outer group (order 1); so hide it to look inside the group.
    EXPECT_TRUE(Near(frame.At({360.f, 640.f}), kBlue));
    eng.Find("outside")->SetActive(false);
    frame = RenderFrame();
    // Inside outer: the inner group at -5 sorts below the red sprite at 0, whatever its child's layer.
    EXPECT_TRUE(Near(frame.At({360.f, 640.f}), kRed));
}

TEST_F(RenderSystemScreenshot, InactiveDisabledAndMissingSpritesAreSkipped) {
    AddSprite("inactive", "Sprites/Red", {-3.f, 0.f, 0.f})->gameObject().SetActive(false);
    AddSprite("disabled", "Sprites/Red", {0.f, 0.f, 0.f})->SetEnabled(false);
    AddSprite("offscreen", "Sprites/Red", {40.f, 0.f, 0.f});
    LogCapture capture;
    AddSprite("missing", "Sprites/Nope", {3.f, 0.f, 0.f});
    AddSprite("visible", "Sprites/Blue", {0.f, 4.f, 0.f});
    auto frame = RenderFrame();
    RenderFrame();
    EXPECT_TRUE(Near(frame.At({360.f - 192.f, 640.f}), kBlack));
    EXPECT_TRUE(Near(frame.At({360.f, 640.f}), kBlack));
    EXPECT_TRUE(Near(frame.At({360.f, 896.f}), kBlue));
    EXPECT_EQ(renderer->LastStats().spritesDrawn, 1);
    EXPECT_EQ(renderer->LastStats().spritesCulled, 2);  // off screen and missing
    // One error for the missing file, not one per frame.
    EXPECT_EQ(capture.CountContaining("Sprites/Nope"), 1);
}

TEST_F(RenderSystemScreenshot, CameraPositionAndBackgroundApply) {
    camera->transform().SetPosition({4.f, 0.f, -10.f});
    camera->SetBackgroundColor(kGreen);
    AddSprite("at4", "Sprites/Red", {4.f, 0.f, 0.f});
    auto frame = RenderFrame();
    EXPECT_TRUE(Near(frame.At({360.f, 640.f}), kRed));
    EXPECT_TRUE(Near(frame.At({100.f, 100.f}), kGreen));
}

TEST_F(RenderSystemScreenshot, WithoutAMainCameraOnlyOverlaysDrawOnTheClearColour) {
    eng.DestroyImmediate(&camera->gameObject());
    renderer->SetClearColor(kBlue);
    AddSprite("red", "Sprites/Red", {0.f, 0.f, 0.f});
    renderer->AddOverlayPass(0, [](Graphics& g) { g.FillRect({0.f, 0.f, 10.f, 10.f}, Color(0.f, 1.f, 0.f)); });
    LogCapture capture;
    auto frame = RenderFrame();
    EXPECT_TRUE(Near(frame.At({360.f, 640.f}), kBlue));
    EXPECT_TRUE(Near(frame.At({5.f, 5.f}), kGreen));
    EXPECT_TRUE(capture.Contains("no main camera"));
}

TEST_F(RenderSystemScreenshot, OverlayPassesRunAfterSpritesInOrder) {
    AddSprite("sprite", "Sprites/Blue", {0.f, 0.f, 0.f}, "HUD", 1000);
    std::vector<int> ran;
    renderer->AddOverlayPass(5, [&](Graphics& g) {
        ran.push_back(5);
        g.FillRect({340.f, 620.f, 40.f, 40.f}, Color(1.f, 0.f, 0.f));
    });
    int low = renderer->AddOverlayPass(1, [&](Graphics& g) {
        ran.push_back(1);
        g.FillRect({300.f, 600.f, 120.f, 120.f}, Color(0.f, 1.f, 0.f));
    });
    auto frame = RenderFrame();
    EXPECT_EQ(ran, (std::vector<int>{1, 5}));
    EXPECT_TRUE(Near(frame.At({360.f, 640.f}), kRed));
    EXPECT_TRUE(Near(frame.At({310.f, 610.f}), kGreen));

    renderer->RemoveOverlayPass(low);
    ran.clear();
    frame = RenderFrame();
    EXPECT_EQ(ran, (std::vector<int>{5}));
    EXPECT_TRUE(Near(frame.At({350.f, 610.f}), kBlue));
}

TEST_F(RenderSystemScreenshot, PassesMayAddAndRemovePassesWhileRunning) {
    std::vector<std::string> ran;
    int self = 0;
    self = renderer->AddOverlayPass(0, [&](Graphics&) {
        ran.push_back("once");
        renderer->RemoveOverlayPass(self);
        renderer->AddOverlayPass(-1, [&](Graphics&) { ran.push_back("added"); });
    });
    renderer->Render();
    renderer->Render();
    EXPECT_EQ(ran, (std::vector<std::string>{"once", "added"}));
    EXPECT_EQ(renderer->LastStats().overlayPasses, 1);
}

// A scale tween costs a few rasters, not one a frame, and once the size holds the sprite is drawn from its
// exact raster: 96 px wide, hard edged.
TEST_F(RenderSystemScreenshot, ScaleAnimationRasterisesAFewTimesAndSettlesOnTheExactSize) {
    auto* s = AddSprite("pulsing", "Sprites/Red", {0.f, 0.f, 0.f});
    for (int i = 0; i <= 70; ++i) {
        float k = 1.f + 0.5f * static_cast<float>(std::min(i, 60)) / 60.f;
        s->transform().SetLocalScale({k, k, 1.f});
        renderer->Render();
    }
    EXPECT_LE(platform->graphics().RasterCount(), 5u);
    auto frame = RenderFrame();
    int red = 0, mixed = 0;
    for (float x = 300.5f; x < 420.f; x += 1.f) {
        Color c = frame.At({x, 640.5f});
        if (Near(c, kRed, 0.01f)) ++red;
        else if (!Near(c, kBlack, 0.01f)) ++mixed;
    }
    EXPECT_EQ(red, 96);
    EXPECT_EQ(mixed, 0);
}

// A tint whose alpha byte is 0 leaves nothing on the frame: the sprite is not drawn at all.
TEST_F(RenderSystemScreenshot, AnAlmostClearTintIsNotDrawn) {
    auto* faint = AddSprite("faint", "Sprites/Red", {0.f, 0.f, 0.f});
    faint->SetColor({1.f, 1.f, 1.f, 0.001f});
    AddSprite("shown", "Sprites/Blue", {3.f, 0.f, 0.f})->SetColor({1.f, 1.f, 1.f, 0.003f});
    renderer->Render();
    EXPECT_EQ(renderer->LastStats().spritesDrawn, 1);
    EXPECT_EQ(renderer->LastStats().spritesCulled, 1);
}

}  // namespace
