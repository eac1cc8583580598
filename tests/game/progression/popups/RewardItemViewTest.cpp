// One reward line in the running game: it shows its model's amount in the compact number form, follows
// every assignment of it (a model set after the line has started included) and shakes for its own model
// only; a line without a model keeps what it shows.
#include "game/progression/popups/RewardItemView.h"

#include <gmock/gmock.h>

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "game/models/RewardModel.h"
#include "tests/game/progression/popups/ResultPopupsFixture.h"

namespace Zorvale::testing {
namespace {

class RewardItemViewTest : public ResultPopupsFixture {
protected:
    // The win popup's lines, before its opening reveal has touched their sizes.
    void SetUp() override {
        ResultPopupsFixture::SetUp();
        win = OpenWin(Stage(1));
        ASSERT_NE(win, nullptr);
        Step();
        StepSeconds(4.0);
        ASSERT_FALSE(win->IsPaid());
    }
    std::shared_ptr<RewardModel> Model(double amount) {
        auto model = std::make_shared<RewardModel>(RewardType::ExpAttack, amount);
        model->SetApp(game());
        return model;
    }
    // Whether the line leaves its size within the next few frames.
    bool Shakes(RewardItemView& line) {
        for (int i = 0; i < 6; ++i) {
            Step();
            if (std::abs(line.transform().LocalScale().x - 1.f) > 1e-3f) return true;
        }
        return false;
    }

    PopupWinView* win = nullptr;
};

TEST_F(RewardItemViewTest, ALineFollowsItsOwnModelInCompactNumbersAndShakesOnlyForIt) {
    RewardItemView& line = *win->expAttackView;
    RewardItemView& other = *win->expArmorView;
    auto model = Model(1234567);
    line.Set(model);
    // Already started, so the new model shows at once.
    EXPECT_EQ(line.txtAmount->GetText(), "1.23M");
    EXPECT_EQ(line.Model(), model.get());
    model->SetAmount(1500);
    EXPECT_EQ(line.txtAmount->GetText(), "1.5K");
    EXPECT_TRUE(Shakes(line));
    EXPECT_FALSE(Shakes(other));
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(line.transform().LocalScale().x, 1.f);
    // The same value again still refreshes and shakes.
    model->SetAmount(1500);
    EXPECT_TRUE(Shakes(line));
    // The model it showed before no longer reaches it.
    StepSeconds(0.3);
    win->Models()[1]->SetAmount(77);
    EXPECT_EQ(other.txtAmount->GetText(), "77");
    EXPECT_TRUE(Shakes(other));
    EXPECT_FALSE(Shakes(line));
    win->Models()[0]->SetAmount(5);
    EXPECT_EQ(line.txtAmount->GetText(), "1.5K");
}

TEST_F(RewardItemViewTest, QuickAssignmentsNeverLeaveTheLineAtAnotherSizeAndNoModelKeepsTheText) {
    RewardItemView& line = *win->foodView;
    for (int i = 0; i < 5; ++i) {
        win->Models()[2]->SetAmount(20 + i);
        Step(2);
    }
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(line.transform().LocalScale().x, 1.f);
    EXPECT_FLOAT_EQ(line.transform().LocalScale().y, 1.f);
    EXPECT_EQ(line.txtAmount->GetText(), "24");
    line.Set(nullptr);
    EXPECT_EQ(line.txtAmount->GetText(), "24");
    EXPECT_EQ(line.Model(), nullptr);
}

}  // namespace
}  // namespace Zorvale::testing
