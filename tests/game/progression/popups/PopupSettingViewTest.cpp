// The settings popup in the running game: the switches show the settings model, sound off silences
// every click (its own, the other popups' and the close button's), music follows its switch at once,
// each switch is written as it changes (a restart keeps it), and the popup opens and closes with the
// scale pattern and its sounds.
#include "game/progression/popups/PopupSettingView.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "game/progression/popups/PopupChoosePet.h"
#include "game/progression/popups/PopupTransition.h"
#include "tests/game/progression/popups/PopupsFixture.h"

namespace Zorvale::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PopupSettingViewTest : public PopupsFixture {
protected:
    void SetUp() override {
        PopupsFixture::SetUp();
        BootJournalled();
        // A new player's scene opens the pet choice on its own; these tests want the settings alone.
        StepSeconds(0.1);
        if (PopupChoosePet* choose = Find<PopupChoosePet>("PopupChoosePet")) choose->Close();
        StepSeconds(0.5);
    }

    PopupSettingView* Open() {
        popups()->ShowPopup(PopupType::Setting);
        Step(2);  // the view initialises in its start hook
        return Find<PopupSettingView>("PopupSetting");
    }
    SettingModel& settings() { return *models().settingModel; }
};

TEST_F(PopupSettingViewTest, TheSwitchesShowTheSettingsModel) {
    struct Case {
        bool sound, music;
    };
    for (Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        settings().SetIsSound(c.sound);
        settings().SetIsMusic(c.music);
        SCOPED_TRACE(::testing::Message() << "sound " << c.sound << ", music " << c.music);
        popups()->ShowPopup(PopupType::Setting);
        PopupSettingView* view = Find<PopupSettingView>("PopupSetting");
        ASSERT_NE(view, nullptr);
        // As built, a frame before the view initialises, and after the keys' first refresh.
        for (int frames : {0, 2}) {
            Step(frames);
            EXPECT_EQ(view->imgBtnSound->SpritePath(), c.sound ? view->sprOn : view->sprOff) << frames;
            EXPECT_EQ(view->txtSound->GetText(), c.sound ? "On" : "Off") << frames;
            EXPECT_EQ(view->imgBtnMusic->SpritePath(), c.music ? view->sprOn : view->sprOff) << frames;
            EXPECT_EQ(view->txtMusic->GetText(), c.music ? "On" : "Off") << frames;
        }
        view->Close();
        StepSeconds(0.4);
        ASSERT_FALSE(Shown("PopupSetting"));
    }
}

TEST_F(PopupSettingViewTest, SoundOffClicksOnceThenSilencesEveryClickUntilSwitchedBackOn) {
    PopupSettingView* view = Open();
    ASSERT_NE(view, nullptr);
    StepSeconds(0.3);
    TakeSounds();

    // The click comes before the switch: turning sound off clicks.
    ASSERT_TRUE(Tap("btnSound"));
    EXPECT_FALSE(settings().IsSound());
    EXPECT_EQ(view->imgBtnSound->SpritePath(), view->sprOff);
    EXPECT_EQ(view->txtSound->GetText(), "Off");
    EXPECT_THAT(TakeSounds(), ElementsAre("effect Audio/Click"));

    // From now on the switches make no click.
    ASSERT_TRUE(Tap("btnMusic"));
    ASSERT_TRUE(Tap("btnMusic"));
    EXPECT_THAT(TakeSounds(), ::testing::Not(::testing::Contains(::testing::HasSubstr("effect"))));

    // Turning sound back on is silent, and the next tap clicks again.
    ASSERT_TRUE(Tap("btnSound"));
    EXPECT_TRUE(settings().IsSound());
    EXPECT_EQ(view->imgBtnSound->SpritePath(), view->sprOn);
    EXPECT_EQ(view->txtSound->GetText(), "On");
    EXPECT_THAT(TakeSounds(), IsEmpty());
    ASSERT_TRUE(Tap("btnSound"));
    EXPECT_THAT(TakeSounds(), ElementsAre("effect Audio/Click"));

    // With sound off the close makes neither its click nor the close sound.
    ASSERT_TRUE(Tap("btnClose"));
    StepSeconds(0.4);
    EXPECT_FALSE(Shown("PopupSetting"));
    EXPECT_THAT(TakeSounds(), IsEmpty());
}

TEST_F(PopupSettingViewTest, SoundOffSilencesTheClicksOfOtherPopupsToo) {
    settings().SetIsSound(false);
    popups()->ShowPopup(PopupType::ChoosePet);
    StepSeconds(0.5);
    TakeSounds();
    ASSERT_TRUE(Tap("card@Pet2"));
    ASSERT_TRUE(Tap("btnConfirm"));
    StepSeconds(0.5);
    EXPECT_EQ(models().petListModel->PetList().size(), 1u);
    EXPECT_THAT(TakeSounds(), IsEmpty());
}

TEST_F(PopupSettingViewTest, MusicOffStopsTheTrackAndOnRestartsTheLastRequestedOne) {
    PopupSettingView* view = Open();
    ASSERT_NE(view, nullptr);
    audio()->PlayMusic(AudioType::Background);
    TakeSounds();

    ASSERT_TRUE(Tap("btnMusic"));
    EXPECT_FALSE(settings().IsMusic());
    EXPECT_EQ(view->imgBtnMusic->SpritePath(), view->sprOff);
    EXPECT_EQ(view->txtMusic->GetText(), "Off");
    EXPECT_THAT(TakeSounds(), ElementsAre("effect Audio/Click", "stop music"));

    // A track asked for while music is off is remembered but not played ...
    audio()->PlayMusic(AudioType::BackgroundBattle);
    EXPECT_THAT(TakeSounds(), IsEmpty());
    // ... and it is the one that starts when music comes back.
    ASSERT_TRUE(Tap("btnMusic"));
    EXPECT_TRUE(settings().IsMusic());
    EXPECT_EQ(view->txtMusic->GetText(), "On");
    EXPECT_THAT(TakeSounds(), ElementsAre("effect Audio/Click", "music Audio/BackgroundBattle"));
}

TEST_F(PopupSettingViewTest, EachSwitchWritesTheSettingsRecordSoARestartKeepsIt) {
    ASSERT_NE(Open(), nullptr);
    const auto stored = [this] { return nlohmann::json::parse(store().GetString("KLO_MVC_SETTINGMODEL", "{}")); };
    ASSERT_TRUE(Tap("btnSound"));
    EXPECT_EQ(stored()["_isSound"], false);
    EXPECT_EQ(stored()["_isMusic"], true);
    ASSERT_TRUE(Tap("btnMusic"));
    EXPECT_EQ(stored()["_isSound"], false);
    EXPECT_EQ(stored()["_isMusic"], false);

    // Nothing else was written in between (no stage reward paid): the next start still reads both off.
    GameScenes::Restart(engine());
    ASSERT_TRUE(StepUntil([this] { return engine().scenes().ActiveScene() == "scn_Game"; }, 5.0));
    EXPECT_FALSE(settings().IsSound());
    EXPECT_FALSE(settings().IsMusic());

    // And back on, which is written as well.
    StepSeconds(0.5);
    if (PopupChoosePet* choose = Find<PopupChoosePet>("PopupChoosePet")) choose->Close();
    StepSeconds(0.5);
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(Tap("btnSound"));
    EXPECT_EQ(stored()["_isSound"], true);
}

TEST_F(PopupSettingViewTest, OpensAndClosesByItsButtonWithTheScalePatternAndItsSounds) {
    TakeSounds();
    popups()->ShowPopup(PopupType::Setting);
    PopupSettingView* view = Find<PopupSettingView>("PopupSetting");
    ASSERT_NE(view, nullptr);
    const engine::Transform& panel = view->content->transform();
    // Small from the start, so it never flashes at full size before it opens.
    EXPECT_EQ(panel.LocalScale().x, PopupTransition::kClosedScale);
    EXPECT_THAT(TakeSounds(), IsEmpty());
    Step();  // the start hook opens it
    EXPECT_THAT(TakeSounds(), ElementsAre("effect Audio/PopupOpen"));
    EXPECT_LT(panel.LocalScale().x, 0.9f);
    StepSeconds(0.3);
    EXPECT_EQ(panel.LocalScale(), engine::Vec3(1.f, 1.f, 1.f));

    ASSERT_TRUE(Tap("btnClose"));
    EXPECT_TRUE(view->IsClosing());
    EXPECT_THAT(TakeSounds(), ElementsAre("effect Audio/Click", "effect Audio/PopupClose"));
    // Taps during the close change nothing.
    ASSERT_TRUE(Tap("btnSound"));
    ASSERT_TRUE(Tap("btnClose"));
    EXPECT_TRUE(settings().IsSound());
    EXPECT_THAT(TakeSounds(), IsEmpty());
    EXPECT_TRUE(popups()->IsShowing(PopupType::Setting));
    StepSeconds(0.3);
    EXPECT_FALSE(Shown("PopupSetting"));
    EXPECT_FALSE(popups()->IsShowing(PopupType::Setting));
    // Closed, it can be opened again.
    EXPECT_NE(Open(), nullptr);
}

}  // namespace
}  // namespace Zorvale::testing
