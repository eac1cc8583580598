// The three stat panels: level, value, experience percentage and bar, and the level-up burst.
#include "game/training/StatPanelView.h"

#include <gtest/gtest.h>

#include "engine/tween/TweenManager.h"
#include "game/training/ArmorStatView.h"
#include "game/training/AttackStatView.h"
#include "game/training/HpStatView.h"
#include "tests/game/training/TrainingFixture.h"

namespace Zorvale::testing {
namespace {

// Checks the stat panels by changing a pet's levels and experience and reading back the labels,
// the slider and the star's tween. The percent formatter is tested alone first; the fixture then
// starts Pet1 and looks each panel up by its object name. Labels follow a level gain at once, but
// the slider and star are animated and need stepped time. A burst is recognised by a running tween
// on the star and by level-up sounds in the journal, so both must be quiet before a test expects
// none.
TEST(StatPanelPercent, RoundsToTwoDecimalsInTheShortestForm) {
    // Trailing zeros are dropped, so 0.455 gives 45.5% and not 45.50%. A ratio of 0.00004 is
    // 0.004%, which rounds to 0.00 and is shown as 0%.
    const std::pair<double, const char*> cases[] = {
        {0.455, "45.5%"}, {1.0 / 3.0, "33.33%"}, {1.0, "100%"},  {0.0, "0%"},
        {2.0 / 3.0, "66.67%"}, {0.5, "50%"},      {0.00004, "0%"}, {0.12, "12%"},
    };
    for (const auto& [ratio, text] : cases) EXPECT_EQ(StatPanelView::PercentText(ratio), text) << ratio;
}

class StatPanelViewTest : public TrainingFixture {
protected:
    void SetUp() override {
        TrainingFixture::SetUp();
        StartWithPet("Pet1");
        ClearJournal();
    }
    // The view type selects the object name, with every type other than the HP and attack views
    // falling through to the armor name. Returns null when the object is not in the scene.
    template <class View>
    View* Panel() {
        engine::GameObject* go = engine().Find(typeid(View) == typeid(HpStatView)       ? "HpStatView"
                                               : typeid(View) == typeid(AttackStatView) ? "AttackStatView"
                                                                                        : "ArmorStatView");
        return go ? go->GetComponent<View>() : nullptr;
    }
    // Turns a runtime stat into the matching view type; a stat other than HP or Attack yields the
    // armor panel.
    StatPanelView* PanelOf(StatType stat) {
        switch (stat) {
            case StatType::HP: return Panel<HpStatView>();
            case StatType::Attack: return Panel<AttackStatView>();
            default: return Panel<ArmorStatView>();
        }
    }
    // Any tween on the star's transform counts, so an earlier burst must have ended before this
    // can show that no new one began.
    bool Bursting(StatPanelView& panel) { return engine().tweens().IsTweening(panel.imgStar->transform()); }
};

TEST_F(StatPanelViewTest, EachPanelShowsItsStatsLevelValueAndProgress) {
    for (StatType stat : {StatType::HP, StatType::Attack, StatType::Armor}) {
        SCOPED_TRACE(KLOFramework::KLOHelper::EnumName(stat));
        StatPanelView* panel = PanelOf(stat);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->GetStatType(), stat);
        // The level goes first because the ratio is measured against that level's need: 0.455 of
        // the need of level 3 must read 45.5%.
        pet().SetLevel(stat, 3);
        pet().SetExp(stat, Need(stat, 3) * 0.455);
        // Long enough for the bar to finish moving, so its value can be compared with the final
        // ratio.
        StepSeconds(0.3);
        EXPECT_EQ(panel->txtLv->GetText(), "3");
        EXPECT_EQ(panel->txtStat->GetText(), std::to_string(configs().GetStatConfig(stat, 3)->value));
        EXPECT_EQ(panel->txtExpPercent->GetText(), "45.5%");
        EXPECT_NEAR(panel->sldExp->Value(), 0.455f, 1e-5f);
    }
}

TEST_F(StatPanelViewTest, TheBarMovesToTheRatioInAFifthOfASecond) {
    StatPanelView* hp = PanelOf(StatType::HP);
    pet().SetExpHp(Need(StatType::HP, 1) / 2);
    Step();
    // A value strictly between 0 and the target of 0.5 after one frame shows that the bar glides
    // instead of jumping.
    const float early = hp->sldExp->Value();
    EXPECT_GT(early, 0.f);
    EXPECT_LT(early, 0.5f);
    StepSeconds(StatPanelView::kSliderSeconds);
    EXPECT_FLOAT_EQ(hp->sldExp->Value(), 0.5f);
}

TEST_F(StatPanelViewTest, ALevelUpBurstsTheStarAndPlaysTheSoundOncePerLevel) {
    StatPanelView* attack = PanelOf(StatType::Attack);
    StatPanelView* armor = PanelOf(StatType::Armor);
    // The needs of levels 1 and 2 together take the pet from level 1 to exactly level 3. Each step
    // is announced on its own, hence two sounds from one gain.
    PetController::AddExp(StatType::Attack, Need(StatType::Attack, 1) + Need(StatType::Attack, 2));
    EXPECT_EQ(Played("effect Audio/LevelUp"), 2);
    EXPECT_EQ(attack->txtLv->GetText(), "3");
    EXPECT_EQ(attack->txtStat->GetText(), std::to_string(configs().GetStatConfig(StatType::Attack, 3)->value));
    EXPECT_TRUE(Bursting(*attack));
    EXPECT_FALSE(Bursting(*armor));

    // Out to 3.5 more and back, turning about the vertical axis; one burst, not two stacked.
    StepSeconds(StatPanelView::kStarSeconds);
    engine::Transform& star = attack->imgStar->transform();
    // The star is at its widest here, halfway through the burst; the loose tolerance allows for
    // the peak falling between frames.
    EXPECT_NEAR(star.LocalScale().x, 1.f + StatPanelView::kStarScaleBy, 0.15f);
    EXPECT_NEAR(star.LocalEulerAngles().y, 360.f, 20.f);
    // The extra 0.05 s carries the tween past its end, so it is gone and the star is back at its
    // resting scale and angle.
    StepSeconds(StatPanelView::kStarSeconds + 0.05);
    EXPECT_FALSE(Bursting(*attack));
    EXPECT_NEAR(star.LocalScale().x, 1.f, 1e-4f);
    EXPECT_NEAR(star.LocalEulerAngles().y, 0.f, 1e-3f);

    // Experience alone is no level-up.
    ClearJournal();
    // The gain above was spent in full on two levels, so this single point stays below the need of
    // level 3.
    PetController::AddExp(StatType::Attack, 1.0);
    EXPECT_EQ(Played("effect Audio/LevelUp"), 0);
}

TEST_F(StatPanelViewTest, SwitchingThePetRefreshesEveryKeyWithoutABurst) {
    auto second = std::make_shared<PetModel>("Pet3", 1);
    second->SetLvHp(7);
    second->SetLvArmor(4);
    second->SetExpArmor(1);
    models().petListModel->AddPet(second);
    StepSeconds(1.0);  // the other pet's own level changes were heard as level-ups; let them finish
    ClearJournal();
    // Only the current slot changes here, yet the HP level shown goes from 1 to 7. The panels must
    // take that as a refresh and not as a level-up.
    models().petListModel->SetCurrentSlotId(1);
    StepSeconds(0.3);
    StatPanelView* hp = PanelOf(StatType::HP);
    StatPanelView* armor = PanelOf(StatType::Armor);
    EXPECT_EQ(hp->txtLv->GetText(), "7");
    EXPECT_EQ(hp->txtStat->GetText(), std::to_string(configs().GetStatConfig(StatType::HP, 7)->value));
    EXPECT_EQ(armor->txtLv->GetText(), "4");
    // One point of experience was stored, so the ratio is 1 over the need of level 4; the expected
    // text goes through the same formatter because the need comes from the table.
    EXPECT_EQ(armor->txtExpPercent->GetText(), StatPanelView::PercentText(1.0 / Need(StatType::Armor, 4)));
    EXPECT_EQ(Played("effect Audio/LevelUp"), 0);
    EXPECT_FALSE(Bursting(*hp));
    EXPECT_FALSE(Bursting(*armor));
}

}  // namespace
}  // namespace Zorvale::testing
