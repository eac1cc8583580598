// The floating text, the flying die and the strike effect: placement, timings, completion and
// self-removal.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessGraphics.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/DiceView.h"
#include "game/battle/EffectView.h"
#include "game/battle/TextView.h"
#include "game/shell/Palette.h"
#include "tests/game/battle/BattleFixture.h"

namespace Zorvale::testing {
namespace {

// These tests drive the floating text, die and strike views directly, with no battle running. Time
// moves when a test calls Step or StepSeconds, so each view is checked against its own timeline.
// The views destroy themselves when done, so tests that outlive them hold an engine::Ref, which
// turns false once its object is gone.
class BattleViewsTest : public BattleFixture {
protected:
    // A missing canvas records a failure without ending the test, and null is returned so that
    // nothing is dereferenced here.
    engine::Transform* Canvas() {
        engine::GameObject* canvas = engine().Find("CanvasUIMenu");
        EXPECT_NE(canvas, nullptr);
        return canvas ? &canvas->transform() : nullptr;
    }
    // Instantiates the prefab at the path and returns its View component. A failed instantiation
    // is reported with its path and yields null.
    template <class View>
    View* Make(const char* path, engine::Transform* parent = nullptr) {
        engine::GameObject* go = engine().Instantiate(std::string(path), parent);
        EXPECT_NE(go, nullptr) << path;
        return go ? go->GetComponent<View>() : nullptr;
    }
    engine::Transform* Point(const std::string& name, engine::Vec3 world) {
        engine::GameObject* go = engine().CreateGameObject(name);
        go->transform().SetPosition(world);
        return &go->transform();
    }
    // Counts direct children by name. Those already marked for destruction are skipped, so a
    // bullet that has just landed no longer counts even if it is still in the hierarchy.
    static int ChildrenNamed(engine::GameObject& parent, const std::string& name) {
        int n = 0;
        for (engine::Transform* child : parent.transform().Children())
            if (child->gameObject().Name() == name && !child->gameObject().IsPendingDestroy()) ++n;
        return n;
    }
};

// --- TextView -----------------------------------------------------------------------------------------

TEST_F(BattleViewsTest, TextStandsOverItsWorldPointAndRisesOnAGlowThenGoes) {
    TextView* view = Make<TextView>(TextView::kPath);
    const engine::Vec3 world{1.5f, 2.f, 0.f};
    const engine::Color red{1.f, 0.f, 0.f, 1.f};
    // Set comes before the label has a canvas, so its screen position must also hold when the
    // parent arrives afterwards.
    view->Set(world, "-12", red);
    view->transform().SetParent(Canvas(), false);
    engine::Ref<engine::GameObject> go(&view->gameObject());
    engine::Image* glow = view->imgGlow.Get();
    engine::Text* text = view->txtDesc.Get();
    Step();

    const engine::Vec3 screen = engine::Camera::Main()->WorldToScreenPoint(world);
    EXPECT_NEAR(view->transform().Position().x, screen.x, 1e-3f);
    EXPECT_NEAR(view->transform().Position().y, screen.y, 1e-3f);
    EXPECT_EQ(text->GetText(), "-12");
    EXPECT_EQ(text->GetColor(), red);
    // The baseline is taken after one frame, so a sliver of the rise may already be done. The
    // final check therefore allows 1 unit around 50.
    const float glowStartY = glow->transform().LocalPosition().y;

    StepSeconds(0.17);
    EXPECT_NEAR(glow->transform().LocalScale().x, 1.f, 1e-4f);
    EXPECT_NEAR(glow->GetColor().a, TextView::kGlowAlpha, 1e-4f);
    // The glow is light, so it lifts the label off the pet without darkening the pet under it.
    const engine::Color lit = glow->GetColor();
    EXPECT_NEAR(lit.r, Palette::kFloatingTextGlow.r, 1e-4f);
    EXPECT_NEAR(lit.g, Palette::kFloatingTextGlow.g, 1e-4f);
    EXPECT_NEAR(lit.b, Palette::kFloatingTextGlow.b, 1e-4f);
    // These are the usual luma weights, where white gives 1. Pure yellow would pass at 0.299 +
    // 0.587 = 0.886, while pure cyan would fail at 0.587 + 0.114 = 0.701.
    EXPECT_GT(0.299f * lit.r + 0.587f * lit.g + 0.114f * lit.b, 0.8f) << "a dark backing over the pet";

    StepSeconds(1.0 - 0.17);
    const float rise = glow->transform().LocalPosition().y - glowStartY;
    // Out-quad at half time gives 0.75 * 50 = 37.5. A linear rise would be at about 25, so the
    // lower bound tells the two apart.
    EXPECT_GT(rise, 25.f);  // out-quad: three quarters of the way at half time
    EXPECT_LT(rise, 50.f);

    StepSeconds(0.55);  // 1.55 s: not fading yet
    EXPECT_FLOAT_EQ(text->GetColor().a, 1.f);
    StepSeconds(0.25);  // 1.8 s: half faded
    EXPECT_GT(text->GetColor().a, 0.2f);
    EXPECT_LT(text->GetColor().a, 0.8f);
    // The glow rests at kGlowAlpha, so its fade is measured against that value and not against 1.
    EXPECT_LT(glow->GetColor().a, TextView::kGlowAlpha);
    StepSeconds(0.15);  // 1.95 s
    // This has to be an ASSERT: glow is a raw pointer, and reading it after the label removed
    // itself would touch a destroyed object.
    ASSERT_TRUE(go);
    EXPECT_NEAR(glow->transform().LocalPosition().y - glowStartY, 50.f, 1.f);
    StepSeconds(0.1);
    EXPECT_FALSE(go) << "the label removes itself after 2 s";
}

TEST_F(BattleViewsTest, SetAfterStartRefreshesTheLabelAndItsPlace) {
    TextView* view = Make<TextView>(TextView::kPath, Canvas());
    view->Set({0.f, 0.f, 0.f}, "+5", engine::Color::White());
    Step();
    // No Step follows this second Set, so the text and the position must both be updated inside
    // the call and not on a later frame.
    view->Set({-2.f, 3.f, 0.f}, "+7", engine::Color{0.f, 1.f, 1.f, 1.f});
    EXPECT_EQ(view->txtDesc->GetText(), "+7");
    const engine::Vec3 screen = engine::Camera::Main()->WorldToScreenPoint({-2.f, 3.f, 0.f});
    EXPECT_NEAR(view->transform().Position().x, screen.x, 1e-3f);
    EXPECT_NEAR(view->transform().Position().y, screen.y, 1e-3f);
}

// The glow is sized to the label as drawn (the label's layout is made when it is drawn), with the same
// room on every side, and follows it when the label changes; it never wraps the label onto two lines.
TEST_F(BattleViewsTest, GlowFollowsItsLabelsSizeOnceTheLabelIsDrawn) {
    engine::HeadlessGraphics graphics;
    TextView* view = Make<TextView>(TextView::kPath, Canvas());
    view->Set({0.f, 0.f, 0.f}, "+5", engine::Color::White());
    engine::Ref<engine::RectTransform> glow(view->imgGlow->gameObject().GetComponent<engine::RectTransform>());
    ASSERT_TRUE(glow);
    Step();
    // Nothing has been drawn yet, so there is no measured text to size from. The glow must still
    // be larger than its padding alone on both axes.
    const engine::Vec2 undrawn = glow->SizeDelta();
    EXPECT_GT(undrawn.x, 2.f * TextView::kGlowPadding.x) << "room for a few digits before the first layout";
    EXPECT_GT(undrawn.y, 2.f * TextView::kGlowPadding.y);

    // The order matters: Draw lays out the label and gives it an extent, then Step lets the view
    // resize its glow to that extent.
    auto drawnFrame = [&] {
        host().ui().Draw(graphics);
        Step();
    };
    StepSeconds(TextView::kGlowInSeconds + 0.05);  // popped in: the label has a size to be drawn at
    drawnFrame();
    const engine::Vec2 shortText = view->txtDesc->TextExtent();
    ASSERT_GT(shortText.x, 0.f);
    // The padding counts twice per axis, once for each side: a label 40 wide with padding p needs
    // a glow 40 + 2p wide.
    EXPECT_EQ(glow->SizeDelta(), shortText + TextView::kGlowPadding * 2.f);

    view->Set({0.f, 0.f, 0.f}, "+1234567890123", engine::Color::White());
    drawnFrame();
    const engine::Vec2 longText = view->txtDesc->TextExtent();
    EXPECT_GT(longText.x, shortText.x);
    EXPECT_FLOAT_EQ(longText.y, shortText.y) << "one line";
    EXPECT_EQ(glow->SizeDelta(), longText + TextView::kGlowPadding * 2.f);
}

// --- DiceView -----------------------------------------------------------------------------------------

TEST_F(BattleViewsTest, DieShowsItsFaceFromTheStart) {
    // Both ends of the valid range and one face between them, each on a fresh die.
    for (int face : {1, 6, 3}) {
        DiceView* view = Make<DiceView>(DiceView::kPath, Canvas());
        view->Set(face, {100.f, 100.f, 0.f}, {200.f, 300.f, 0.f}, {400.f, 500.f, 0.f});
        Step();
        EXPECT_EQ(view->imgDiceResult->SpritePath(), "Sprites/UI/Dice" + std::to_string(face));
    }
}

TEST_F(BattleViewsTest, DieFliesTicksArrivesAndIsSeenCompleteBeforeItGoes) {
    DiceView* view = Make<DiceView>(DiceView::kPath, Canvas());
    const engine::Vec3 start{100.f, 200.f, 0.f}, middle{300.f, 400.f, 0.f}, end{600.f, 1100.f, 0.f};
    view->Set(4, start, middle, end);
    engine::Ref<DiceView> ref(view);
    Step();
    // The later waits are computed from this length, so the test follows a change of the roll
    // animation's duration.
    const float d = view->animDice->CurrentStateLength();
    EXPECT_FLOAT_EQ(d, DiceView::kRollSeconds);
    EXPECT_EQ(view->animDice->CurrentStateName(), "Roll");
    EXPECT_LT(view->transform().LocalScale().x, 0.2f);

    // The first leg takes half the roll, and the extra 0.02 s steps just past its end.
    StepSeconds(d * 0.5 + 0.02);
    EXPECT_NEAR(view->transform().Position().x, middle.x, 0.5f);
    EXPECT_NEAR(view->transform().Position().y, middle.y, 0.5f);
    EXPECT_NEAR(view->transform().LocalScale().x, 1.f, 1e-3f);
    // The clock is now at 1.5 d + 0.02 s: the roll is over and its ticks have sounded, but the
    // hold lasts until d + 0.5 s. This check therefore needs a roll shorter than 0.96 s.
    StepSeconds(d);
    EXPECT_EQ(CountSounds("Audio/Tick"), DiceView::kTicks);
    EXPECT_NEAR(view->transform().Position().x, middle.x, 0.5f);  // holding beside the gauge

    // It arrives at d + 0.5 + d / 3 + 0.2 s; a waiter that looks once per frame must see it complete.
    const double arrival = d + DiceView::kHoldSeconds + d / 3.0 + DiceView::kShrinkSeconds;
    bool seenComplete = false;
    double seenAt = 0.0;
    // t starts at the time already simulated. Each pass looks first and steps afterwards, as a
    // waiter polling once per frame would, and the loop ends early when the die is gone.
    for (double t = d * 1.5 + 0.02; t < arrival + 0.2 && ref; t += kFrame) {
        if (ref->isComplete && !seenComplete) {
            seenComplete = true;
            seenAt = t;
            EXPECT_NEAR(ref->transform().Position().x, end.x, 0.5f);
            EXPECT_NEAR(ref->transform().Position().y, end.y, 0.5f);
            EXPECT_NEAR(ref->transform().LocalScale().x, DiceView::kShrinkScale, 1e-3f);
        }
        Step();
    }
    EXPECT_TRUE(seenComplete);
    // The tolerance absorbs the first Step, which t does not count, and rounding to whole frames.
    EXPECT_NEAR(seenAt, arrival, 0.05);
    EXPECT_FALSE(ref) << "the die removes itself once it has arrived";
}

TEST_F(BattleViewsTest, DieWithAFaceOutsideOneToSixIsLogged) {
    // The capture is created before the die so that it hears the error whether it is logged by Set
    // or during the Step.
    engine::LogCapture capture;
    DiceView* view = Make<DiceView>(DiceView::kPath, Canvas());
    view->Set(7, {}, {}, {});
    Step();
    EXPECT_TRUE(capture.ContainsError("Dice face 7 has no sprite"));
}

// --- EffectView ---------------------------------------------------------------------------------------

TEST(EffectViewBullets, OneBulletPerTenLevels) {
    struct Case {
        int lv, bullets;
    };
    // The count is lv / 10 + 1 in whole numbers: 9 gives 0 + 1 = 1, 10 gives 2 and 25 gives 3.
    // Level 0 still fires one bullet.
    for (const Case& c : {Case{0, 1}, Case{9, 1}, Case{10, 2}, Case{19, 2}, Case{25, 3}, Case{40, 5}})
        EXPECT_EQ(EffectView::BulletCount(c.lv), c.bullets) << c.lv;
}

TEST_F(BattleViewsTest, StrikeFiresItsBulletsLandsJustBeforeTheLastBurstAndGoes) {
    EvolutionConfigItem::EvolutionStat form;
    // Level 25 gives 2 + 1 = 3 bullets, the number the counts below expect.
    form.lv = 25;
    form.modelId = "Pet2_3";
    form.bulletId = "Bullet_Pet2";
    form.exploseId = "Explosion_Pet2";
    engine::Transform* from = Point("striker", {-3.f, 1.f, 0.f});
    engine::Transform* to = Point("target", {3.f, 2.f, 0.f});
    EffectView* view = Make<EffectView>(EffectView::kPath);
    view->Set(form, *from, *to);
    engine::Ref<engine::GameObject> go(&view->gameObject());
    Step();

    StepSeconds(0.48);
    EXPECT_EQ(ChildrenNamed(*go, "Bullet_Pet2"), 0);
    StepSeconds(0.12);  // 0.6 s: all three are out, 0.023 s apart
    EXPECT_EQ(ChildrenNamed(*go, "Bullet_Pet2"), 3);
    EXPECT_EQ(ChildrenNamed(*go, "Explosion_Pet2"), 0);
    // Flying left to right: not mirrored.
    EXPECT_GT(go->transform().Find("Bullet_Pet2")->LocalScale().x, 0.f);

    StepSeconds(0.5);  // 1.1 s
    EXPECT_FALSE(view->isComplete);
    // Completion comes before the last impact, so code waiting on isComplete can go on while a
    // bullet still flies. The effect must outlive its own completion to show the remaining bursts.
    StepSeconds(0.15);  // 1.25 s: complete (at 1.2 s), the last bullet still in the air
    EXPECT_TRUE(view->isComplete);
    EXPECT_GE(ChildrenNamed(*go, "Bullet_Pet2"), 1);
    StepSeconds(0.1);  // 1.35 s: all landed, each with a burst and a flash at the target
    EXPECT_EQ(ChildrenNamed(*go, "Bullet_Pet2"), 0);
    // None of the three bursts may have removed itself yet, although they began at slightly
    // different times.
    EXPECT_EQ(ChildrenNamed(*go, "Explosion_Pet2"), 3);
    EXPECT_EQ(ChildrenNamed(*go, "HitFlash"), 3);
    engine::Transform* burst = go->transform().Find("Explosion_Pet2");
    EXPECT_NEAR(burst->Position().x, 3.f, 1e-3f);
    EXPECT_NEAR(burst->Position().y, 2.f, 1e-3f);

    StepSeconds(0.5);  // 1.85 s
    ASSERT_TRUE(go);
    // The effect is gone with whatever children it still had, so neither go nor view may be
    // dereferenced from here on.
    StepSeconds(0.1);  // 1.95 s: 1.9 s of life
    EXPECT_FALSE(go);
}

TEST_F(BattleViewsTest, StrikeAtATargetThatVanishesLandsWhereItStoodAndMirrorsLeftShots) {
    EvolutionConfigItem::EvolutionStat form;
    form.lv = 1;
    form.bulletId = "Bullet_Pet6";
    form.exploseId = "Explosion_Pet6";
    engine::Transform* from = Point("striker", {3.f, 0.f, 0.f});
    engine::Transform* to = Point("target", {-3.f, 0.5f, 0.f});
    EffectView* view = Make<EffectView>(EffectView::kPath);
    view->Set(form, *from, *to);
    engine::Ref<engine::GameObject> go(&view->gameObject());
    Step();
    StepSeconds(0.6);
    ASSERT_EQ(ChildrenNamed(*go, "Bullet_Pet6"), 1);
    EXPECT_LT(go->transform().Find("Bullet_Pet6")->LocalScale().x, 0.f);
    // The target goes while the bullet is in flight. The burst must use a position remembered from
    // before, which is why the check below compares with the literal -3 and does not read the
    // target.
    engine().Destroy(&to->gameObject());
    StepSeconds(0.7);
    ASSERT_EQ(ChildrenNamed(*go, "Explosion_Pet6"), 1);
    EXPECT_NEAR(go->transform().Find("Explosion_Pet6")->Position().x, -3.f, 1e-3f);
    EXPECT_TRUE(view->isComplete);
}

TEST_F(BattleViewsTest, UnknownBulletIsLoggedAndTheStrikeStillCompletes) {
    engine::LogCapture capture;
    EvolutionConfigItem::EvolutionStat form;
    form.bulletId = "Bullet_Nope";
    form.exploseId = "Explosion_Nope";
    EffectView* view = Make<EffectView>(EffectView::kPath);
    // The ids match no prefab, but both end points are valid, so the missing bullet is the fault
    // being tested.
    view->Set(form, *Point("a", {}), *Point("b", {1.f, 0.f, 0.f}));
    engine::Ref<engine::GameObject> go(&view->gameObject());
    Step();
    StepSeconds(1.3);
    EXPECT_TRUE(capture.ContainsError("Bullet Bullet_Nope not found"));
    // A strike without bullets must still report completion, or a caller waiting on isComplete
    // would never go on.
    EXPECT_TRUE(view->isComplete);
    // This brings the total to 2.0 s, past the 1.9 s life of a normal strike, so a failed one must
    // clean itself up as well.
    StepSeconds(0.7);
    EXPECT_FALSE(go);
}

}  // namespace
}  // namespace Zorvale::testing
