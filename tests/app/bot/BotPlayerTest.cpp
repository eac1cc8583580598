// The bot on screens it does not know, on an ad it waits out and on a battle HUD, built from bare UI
// objects: it never stays stuck, it says what it did, it counts only what happened on screen, and it
// never pauses a battle.
#include "app/bot/BotPlayer.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/bot/BotEyes.h"
#include "engine/automation/ObjectLocator.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using zorvaleapp::BotEyes;
using zorvaleapp::BotPlayer;

// Lets a BotPlayer run against the fixture's bare UI objects, with no app around them. Each frame
// the bot asks for ticks the fixture's engine by the given time step, object names are turned into
// screen points by the engine's own locator, and screenshots are refused. The tests below build a
// screen from named buttons, run a bot on it for a few seconds, then compare click counters, the
// bot's tally and the log. The engine is held by reference, so it has to outlive the host.
class UiHost : public engine::ScriptHost {
public:
    explicit UiHost(engine::Engine& engine) : engine_(engine) {}
    engine::Engine& engine() override { return engine_; }
    void Frame(float dt) override { engine_.Tick(dt); }
    bool CanScreenshot() const override { return false; }
    bool Screenshot(const std::string&) override { return false; }
    std::optional<engine::Vec2> ScreenPointOf(std::string_view name) override {
        return engine::ObjectLocator::ScreenPointOf(engine_, name);
    }

private:
    engine::Engine& engine_;
};

class BotPlayerTest : public uitest::UiFixture {
protected:
    UiHost host{engine};
    std::ostringstream out;
    engine::GameObject* canvas = MakeCanvas("canvas");

    engine::Button* MakeButton(const std::string& name, engine::GameObject* parent, engine::Rect at, int& clicks) {
        auto* go = MakeRect(name, parent, at);
        go->AddComponent<engine::Image>();
        auto* button = go->AddComponent<engine::Button>();
        // The counter is captured by reference and must outlive the button's last click. This
        // listener is added before a test's own, and the battle test relies on that: its roll
        // listener reads a count that already includes the current press.
        button->onClick().AddListener([&clicks] { ++clicks; });
        return button;
    }

    // Settings take minutes, so 6 seconds becomes 6 / 60 = 0.1.
    BotPlayer::Settings Seconds(double seconds) {
        BotPlayer::Settings s;
        s.minutes = seconds / 60.0;
        return s;
    }
};

TEST_F(BotPlayerTest, AnUnknownScreenIsLeftByItsCloseButtonAndTheBotSaysSo) {
    int closes = 0, others = 0;
    MakeButton("btnMystery", canvas, {100.f, 100.f, 100.f, 80.f}, others);
    engine::Button* close = MakeButton("btnClose", canvas, {500.f, 1100.f, 100.f, 80.f}, closes);
    // The close button hides its screen, as a popup's would.
    close->onClick().AddListener([this] { canvas->SetActive(false); });
    engine::LogCapture log;
    BotPlayer bot(host, out, Seconds(6.0));
    bot.Run(nullptr);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(others, 0) << "a button the bot does not know is not pressed";
    EXPECT_EQ(bot.tally().unknownScreens, 1) << "one stretch of unknown screens: the popup, then the empty screen";
    EXPECT_TRUE(log.Contains("bot: unknown screen (buttons: btnMystery btnClose); tapped btnClose"));
    EXPECT_TRUE(log.Contains("tapped an empty spot"));
    // The 6 second budget is 0.1 minutes, so the run must go on to its end even though the popup
    // closes early.
    EXPECT_GE(bot.Minutes(), 0.1);
}

TEST_F(BotPlayerTest, WithNothingPressableItTapsAnEmptySpotAwayFromTheButtons) {
    int clicks = 0;
    // The receiver covers the whole 720 x 1280 screen, so a tap that hits no button still lands in
    // the journal.
    MakeReceiver("backdrop", canvas, {0.f, 0.f, 720.f, 1280.f});
    MakeButton("btnClose", canvas, {500.f, 1100.f, 100.f, 80.f}, clicks)->SetInteractable(false);
    BotPlayer bot(host, out, Seconds(5.0));
    bot.Run(nullptr);
    EXPECT_EQ(clicks, 0) << "a disabled button is not pressable";
    // Without a recorded tap the loop below would check nothing and pass.
    ASSERT_FALSE(journal.data.empty());
    for (const engine::PointerEventData& d : journal.data) EXPECT_LT(d.position.y, 40.f) << "the bottom edge";
    EXPECT_EQ(bot.tally().unknownScreens, 1) << "one unknown screen, however often it is tapped";
}

// A battle HUD of bare buttons: the bot rolls and declares ready round after round, and never touches the
// pause in the corner (its menu would hold the battle, and the bot's way out of it would be a defeat).
TEST_F(BotPlayerTest, InBattleItRollsAndDeclaresReadyButNeverPauses) {
    int rolls = 0, readies = 0, pauses = 0;
    engine::GameObject* hud = MakeCanvas("BattleView", 5, &canvas->transform());
    engine::Button* roll = MakeButton("btnRollDice", hud, {40.f, 20.f, 300.f, 120.f}, rolls);
    engine::Button* ready = MakeButton("btnReady", hud, {380.f, 20.f, 300.f, 120.f}, readies);
    // The pause button stays enabled throughout, so a count of zero comes from the bot's choice
    // and not from a dead button.
    MakeButton("btnPause", hud, {620.f, 1180.f, 88.f, 88.f}, pauses);
    // Two rolls a round, then only ready, which starts the next round.
    roll->onClick().AddListener([&] { roll->SetInteractable(rolls % 2 != 0); });
    // Rolls 1 and 2 show the cycle: 1 % 2 is not 0, so the button stays on; 2 % 2 is 0, so it goes
    // off until this listener turns it on again.
    ready->onClick().AddListener([roll] { roll->SetInteractable(true); });
    BotPlayer bot(host, out, Seconds(20.0));
    bot.Run(nullptr);
    // Lower bounds leave the bot's pace free.
    EXPECT_GT(rolls, 0);
    EXPECT_GT(readies, 0);
    EXPECT_EQ(pauses, 0);
    EXPECT_EQ(bot.tally().unknownScreens, 0) << "a battle HUD is a screen the bot knows";
}

TEST_F(BotPlayerTest, AnAdIsWaitedOutAndCountedOnlyWhenItEnds) {
    int closes = 0, cancels = 0;
    engine::GameObject* ad = MakeCanvas("PopupAds", 10, &canvas->transform());
    engine::Button* close = MakeButton("btnClose", ad, {500.f, 1100.f, 100.f, 80.f}, closes);
    MakeButton("btnCancel", ad, {300.f, 200.f, 100.f, 80.f}, cancels);
    // Hidden for the whole first run, which leaves btnCancel as the one visible way out of the ad.
    close->gameObject().SetActive(false);
    close->onClick().AddListener([ad] { ad->SetActive(false); });
    // The countdown: the close button shows after three seconds of game time.
    BotPlayer counting(host, out, Seconds(2.5));
    counting.Run(nullptr);
    EXPECT_EQ(counting.tally().adsWatched, 0);
    // The test ends the countdown by hand between the two runs; no timer does it.
    close->gameObject().SetActive(true);
    BotPlayer done(host, out, Seconds(1.0));
    done.Run(nullptr);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(cancels, 0) << "an ad that ends is never cancelled";
    // The second bot has its own tally, so this one ad was counted within its 1 second run.
    EXPECT_EQ(done.tally().adsWatched, 1);
}

TEST(BotEyesNumbers, TheFirstNumberOfALabelIsReadAsThePlayerReadsIt) {
    struct Case {
        const char* text;
        // Empty means the label holds no number, which differs from zero: "00:00" gives 0,
        // "Boulderfist" gives nothing.
        std::optional<long long> number;
    };
    // The dot in "Lv.12" is not a decimal point, while "1.5K" is 1.5 x 1000 = 1500.
    const Case cases[] = {
        {"Lv.12", 12}, {"713", 713}, {"1.5K", 1500}, {"2M", 2000000}, {"Stage 10", 10},
        {"00:00", 0},  {"", std::nullopt}, {"Boulderfist", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(BotEyes::NumberIn(c.text), c.number) << c.text;
}

TEST_F(BotPlayerTest, ALabelIsReadBelowTheShownRootOfItsName) {
    auto* panel = MakeRect("HpStatView", canvas, {0.f, 0.f, 100.f, 100.f});
    // The extra level puts txtLv two steps below the root, so looking at direct children alone
    // would miss it.
    auto* tag = MakeRect("levelTag", panel, {0.f, 0.f, 50.f, 50.f});
    MakeRect("txtLv", tag, {0.f, 0.f, 50.f, 50.f})->AddComponent<engine::Text>()->SetText("7");
    BotEyes eyes(engine);
    EXPECT_EQ(eyes.Label("HpStatView", "txtLv"), std::optional<std::string>("7"));
    EXPECT_EQ(eyes.Label("AttackStatView", "txtLv"), std::nullopt);
    // Hiding the parent is enough; the label's own active flag is left alone.
    tag->SetActive(false);
    EXPECT_EQ(eyes.Label("HpStatView", "txtLv"), std::nullopt) << "a hidden label is not seen";
}

TEST_F(BotPlayerTest, AButtonFadedOutOrLettingTouchesThroughIsNotPressable) {
    int clicks = 0;
    engine::GameObject* group = MakeRect("cvgButton", canvas, {0.f, 0.f, 720.f, 1280.f});
    auto* fade = group->AddComponent<engine::CanvasGroup>();
    MakeButton("btnClaim", group, {300.f, 200.f, 120.f, 80.f}, clicks);
    BotEyes eyes(engine);
    // Proves the button is pressable before the group is changed, so a later refusal is due to the
    // fade or the blocking flag.
    ASSERT_TRUE(eyes.Pressable("btnClaim"));
    struct Case {
        float alpha;
        bool blocks;
        bool pressable;
    };
    // Half faded still counts as pressable; zero alpha or a group that does not block touches is
    // enough to refuse.
    const Case cases[] = {{0.f, true, false}, {1.f, false, false}, {0.5f, true, true}, {1.f, true, true}};
    for (const Case& c : cases) {
        fade->SetAlpha(c.alpha);
        fade->SetBlocksRaycasts(c.blocks);
        EXPECT_EQ(eyes.Pressable("btnClaim").has_value(), c.pressable) << c.alpha << " " << c.blocks;
        // The look-up below a named root must agree with the global one in each case.
        EXPECT_EQ(eyes.PressableBelow("canvas", "btnClaim").has_value(), c.pressable) << c.alpha << " " << c.blocks;
        EXPECT_TRUE(eyes.Shown("btnClaim")) << "it is still there";
    }
}

}  // namespace
