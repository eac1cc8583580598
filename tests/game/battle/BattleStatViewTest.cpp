// The battle stat panels in a running battle: whose each is, what each shows of its own pet and against
// its opponent, that each hears only its own pet, the full-power markers coming and going with the
// count-down, and the places the dice and energy orbs use.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleStatView.h"
#include "game/data/EvolutionConfig.h"
#include "game/shell/CanvasUIBattleView.h"
#include "tests/game/battle/BattleControllerFixture.h"

namespace Zorvale::testing {
namespace {

// Every test starts inside stage 7 with both panels present and the enemy's own play stopped, so a
// number on a panel changes only when the test, or a round it starts, changes it.
class BattleStatViewTest : public BattleControllerFixture {
protected:
    void SetUp() override {
        BattleControllerFixture::SetUp();
        EnterBattle(7);
        // Otherwise the enemy would roll by itself and its power would leave 0 in the middle of a
        // check.
        enemy()->StopAI();
        // A fatal failure in SetUp skips the test's body, so the tests can use both panels without
        // checking them again.
        ASSERT_NE(userPanel(), nullptr);
        ASSERT_NE(enemyPanel(), nullptr);
    }
    BattleStatView* userPanel() { return user()->View(); }
    BattleStatView* enemyPanel() { return enemy()->View(); }
    // A missing label gives "(none)" instead of a crash, so the failed comparison shows what is
    // wrong.
    static std::string TextOf(const engine::Ref<engine::Text>& label) { return label ? label->GetText() : "(none)"; }
    // ActiveInHierarchy also takes the parents into account, so a label under a hidden parent
    // counts as hidden. A null reference counts as not shown.
    static bool Shown(const engine::Ref<engine::Text>& label) { return label && label->gameObject().ActiveInHierarchy(); }
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->ActiveInHierarchy(); }
};

TEST(BattleStatViewDamageTest, TheActualDamageIsAPlainStrikeOfCombat) {
    struct Case {
        int attack, armor, expected;
    };
    // Armor is not simply subtracted: 10 against 10 still does 7, and 30 against 10 does 19 rather
    // than 20. Zero armor lets the whole attack through, and zero attack does nothing.
    for (const Case& c : {Case{30, 10, 19}, Case{10, 0, 10}, Case{10, 10, 7}, Case{100, 50, 25}, Case{0, 10, 0}}) {
        EXPECT_EQ(BattleStatView::ActualDamage(c.attack, c.armor), c.expected) << c.attack << " vs " << c.armor;
        // Ties the panel's number to the one combat uses, so a change to only one of the two
        // formulas fails here.
        EXPECT_EQ(BattleStatView::ActualDamage(c.attack, c.armor), BattleController::CaculateDamage(false, c.attack, c.armor));
    }
}

TEST_F(BattleStatViewTest, EachPanelShowsItsOwnPetAndTheDamageAgainstTheOther) {
    for (Pet* pet : {user(), enemy()}) {
        SCOPED_TRACE(pet->IsEnemy() ? "enemy" : "player");
        BattleStatView& panel = *pet->View();
        const PetModel& model = *pet->Model();
        const PetBattleModel& numbers = *pet->BattleModel();
        // The form, and with it the name on the panel, is looked up by the hit point level. The
        // "Lv." label shows that same level.
        const auto* form = game()->configs()->evolutionConfig->GetStat(model.PetId(), model.LvHp());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(TextOf(panel.txtName), form->name);
        EXPECT_EQ(TextOf(panel.txtLevel), std::string("Lv.") + std::to_string(model.LvHp()));
        EXPECT_EQ(TextOf(panel.txtAttack), std::to_string(numbers.Attack()));
        EXPECT_EQ(TextOf(panel.txtArmor), std::to_string(numbers.Armor()));
        EXPECT_EQ(TextOf(panel.txtHp), std::to_string(numbers.Hp()) + "/" + std::to_string(numbers.MaxHp()));
        // The damage line needs both pets: this one's attack and the other one's armor.
        const Pet* other = pet == user() ? enemy() : user();
        EXPECT_EQ(TextOf(panel.txtDamage),
                  std::string("Actual Damage: ") + std::to_string(BattleController::CaculateDamage(false, numbers.Attack(),
                                                                                        other->BattleModel()->Armor())));
        EXPECT_EQ(TextOf(panel.txtPower), "0");
        EXPECT_FALSE(Shown(panel.goReady));
        EXPECT_FALSE(Shown(panel.goEffect));
        EXPECT_FALSE(Shown(panel.txtBonus));
    }
    // Both panels live on the battle's canvas, the player's below the enemy's.
    EXPECT_EQ(userPanel()->transform().Parent(), CanvasUIBattleView::CanvasTranform());
    EXPECT_LT(userPanel()->transform().Position().y, enemyPanel()->transform().Position().y);
}

TEST_F(BattleStatViewTest, AnAttackOf30AgainstArmor10Shows19OnceTheOpponentIsSetAgain) {
    user()->BattleModel()->SetAttack(30);
    enemy()->BattleModel()->SetArmor(10);
    // Called after both numbers are set, so the panel works the damage out from attack 30 and
    // armor 10.
    userPanel()->SetEnemy(enemy()->BattleModelPtr(), enemy()->ModelPtr());
    EXPECT_EQ(TextOf(userPanel()->txtDamage), "Actual Damage: 19");
}

TEST_F(BattleStatViewTest, EachPanelHearsOnlyItsOwnPet) {
    // Kept as text from before the changes, so the later check shows that the enemy's label did
    // not move with the player's.
    const std::string enemyHp = TextOf(enemyPanel()->txtHp);
    const int maxHp = user()->BattleModel()->MaxHp();
    // Integer division rounds an odd maximum down. The label and bar checks below use the same
    // expression, so they agree for any maximum.
    user()->BattleModel()->SetHp(maxHp / 2);
    user()->BattleModel()->SetPower(5);
    user()->BattleModel()->SetIsReady(true);
    // The labels and the ready marker are checked without a step: they change within the setter's
    // call, while the bar and gauge need time.
    EXPECT_EQ(TextOf(userPanel()->txtHp), std::to_string(maxHp / 2) + "/" + std::to_string(maxHp));
    EXPECT_EQ(TextOf(userPanel()->txtPower), "5");
    EXPECT_TRUE(Shown(userPanel()->goReady));
    EXPECT_EQ(TextOf(enemyPanel()->txtHp), enemyHp);
    EXPECT_EQ(TextOf(enemyPanel()->txtPower), "0");
    EXPECT_FALSE(Shown(enemyPanel()->goReady));

    // The bar and the gauge follow in 0.2 s; the power's label pulses and comes back to its size.
    StepSeconds(0.3);
    EXPECT_NEAR(userPanel()->sldHp->Value(), static_cast<float>(maxHp / 2) / static_cast<float>(maxHp), 1e-4f);
    // The gauge is full at 12 points, so 5 points fill 5/12 of it.
    EXPECT_NEAR(userPanel()->imgPower->FillAmount(), 5.f / 12.f, 1e-4f);
    EXPECT_FLOAT_EQ(enemyPanel()->imgPower->FillAmount(), 0.f);
    EXPECT_FLOAT_EQ(enemyPanel()->sldHp->Value(), 1.f);
    EXPECT_FLOAT_EQ(userPanel()->txtPower->transform().LocalScale().x, 1.f);
}

TEST_F(BattleStatViewTest, FullPowerShowsTheBonusAndGlowUntilTheCountDownTakesAPoint) {
    user()->BattleModel()->SetPower(12);
    // Checked without a step: reaching 12 shows both markers at once, and on the player's panel
    // only.
    EXPECT_TRUE(Shown(userPanel()->txtBonus));
    EXPECT_TRUE(Shown(userPanel()->goEffect));
    EXPECT_EQ(TextOf(userPanel()->txtBonus), BattleStatView::kBonusText);
    EXPECT_FALSE(Shown(enemyPanel()->txtBonus));
    EXPECT_FALSE(Shown(enemyPanel()->goEffect));

    // A real round at 12 against 3: the first tick of the count-down leaves 11, and both markers go.
    ReadyWithPowers(12, 3);
    EXPECT_TRUE(Shown(userPanel()->txtBonus));
    // Stops at the first point taken off, so the markers are read just after the power has left
    // 12.
    ASSERT_TRUE(StepUntil([&] { return user()->BattleModel()->Power() < 12; }, 2.0));
    EXPECT_FALSE(Shown(userPanel()->txtBonus));
    EXPECT_FALSE(Shown(userPanel()->goEffect));
}

TEST_F(BattleStatViewTest, APetWithoutHitPointsToLoseShowsAnEmptyBar) {
    // With a maximum of 0 the bar's share would be 0 divided by 0, which is not a number and would
    // fail the comparison with 0. The bar must stand at 0 instead.
    user()->BattleModel()->SetMaxHp(0);
    user()->BattleModel()->SetHp(0);
    StepSeconds(0.3);
    EXPECT_EQ(TextOf(userPanel()->txtHp), "0/0");
    EXPECT_FLOAT_EQ(userPanel()->sldHp->Value(), 0.f);
}

TEST_F(BattleStatViewTest, TheGaugeShowsOneWholeStepPerPoint) {
    // The fill spans the wells exactly, so k / 12 of it ends inside the gap after the k-th well.
    const engine::Rect steps = userPanel()->imgPower->GetComponent<engine::RectTransform>()->GetWorldRect();
    // Twelve wells 40 wide with eleven gaps of 8 make 480 + 88 = 568. The scale turns these units
    // into the panel's size in the world.
    const float scale = steps.width / 568.f;
    for (int k = 1; k <= 12; ++k) {
        // In unscaled units, k = 1 ends at 47.3, between the well's end at 40 and the next well at
        // 48. The closest call is k = 11, which ends at 520.7 just past the well's end at 520.
        const float fillEnd = steps.width * static_cast<float>(k) / 12.f;
        const float wellEnd = (48.f * static_cast<float>(k - 1) + 40.f) * scale;
        const float nextWell = 48.f * static_cast<float>(k) * scale;
        // At k = 12 both sides are the full width, so the small tolerance absorbs rounding.
        EXPECT_GE(fillEnd + 1e-3f, wellEnd) << k;
        // The twelfth well is the last, so there is no next one to stay clear of.
        if (k < 12) {
            EXPECT_LT(fillEnd, nextWell) << k;
        }
    }
}

TEST_F(BattleStatViewTest, ThePanelsPlacesAreOnTheirOwnPanel) {
    for (BattleStatView* panel : {userPanel(), enemyPanel()}) {
        ASSERT_NE(panel->sldPos(), nullptr);
        ASSERT_NE(panel->iconPos(), nullptr);
        ASSERT_NE(panel->dicePos(), nullptr);
        // Compares addresses: each place has to be the transform of this panel's own part, not an
        // equal position on the other panel.
        EXPECT_EQ(panel->sldPos(), &panel->imgPower->transform());
        EXPECT_EQ(panel->iconPos(), &panel->posIcon->transform());
        EXPECT_EQ(panel->dicePos(), &panel->posDice->transform());
        const engine::Rect rect = panel->GetComponent<engine::RectTransform>()->GetWorldRect();
        // The places must also lie within the panel's world rectangle, edges included.
        for (engine::Transform* at : {panel->sldPos(), panel->iconPos(), panel->dicePos()}) {
            const engine::Vec3 p = at->Position();
            EXPECT_TRUE(p.x >= rect.x && p.x <= rect.x + rect.width && p.y >= rect.y && p.y <= rect.y + rect.height)
                << p.x << "," << p.y;
        }
    }
}

// Each panel says whose it is on a tab over its top edge, above the "Actual Damage" it names the owner of,
// so the two damages read as the player's and the enemy's.
TEST_F(BattleStatViewTest, EachPanelSaysWhoseItIsOnATabOverItsTopEdge) {
    for (auto [panel, caption] : {std::pair{userPanel(), "You"}, std::pair{enemyPanel(), "Enemy"}}) {
        SCOPED_TRACE(caption);
        engine::GameObject* owner = nullptr;
        panel->gameObject().VisitSubtree(false, [&](engine::GameObject& go) {
            if (go.Name() == "txtOwner") owner = &go;
            // Returns false once the label is found, so the walk goes no further than the first
            // match.
            return owner == nullptr;
        });
        ASSERT_NE(owner, nullptr);
        EXPECT_EQ(owner->GetComponent<engine::Text>()->GetText(), caption);
        const engine::Rect tab = owner->GetComponent<engine::RectTransform>()->GetWorldRect();
        const engine::Rect card = panel->GetComponent<engine::RectTransform>()->GetWorldRect();
        const engine::Rect name = panel->txtName->GetComponent<engine::RectTransform>()->GetWorldRect();
        const engine::Rect damage = panel->txtDamage->GetComponent<engine::RectTransform>()->GetWorldRect();
        // y grows upwards, so yMax is the top edge. The tab starts below the card's top and ends
        // above it, and so straddles the edge.
        EXPECT_LT(tab.y, card.yMax()) << "on the panel's top edge";
        EXPECT_GT(tab.yMax(), card.yMax());
        EXPECT_GE(tab.x, card.x);
        EXPECT_LE(tab.xMax(), card.xMax());
        EXPECT_GT(tab.y, damage.yMax()) << "above the damage";
        // Allows the tab to reach up to 4 units into the top of the name's box.
        EXPECT_GE(tab.y + 4.f, name.yMax()) << "over the name, not across it";
    }
}

TEST_F(BattleStatViewTest, APanelWithoutAPetLeavesItsTemplateAsBuilt) {
    // A third panel built from the player's template and given no pet, beside the two the battle
    // already has.
    engine::GameObject* go = engine().Instantiate(std::string(BattleStatView::kUserPath), CanvasUIBattleView::CanvasTranform());
    ASSERT_NE(go, nullptr);
    auto* panel = go->GetComponent<BattleStatView>();
    ASSERT_NE(panel, nullptr);
    Step();
    EXPECT_TRUE(panel->IsInited());
    EXPECT_EQ(TextOf(panel->txtName), "");
    EXPECT_EQ(TextOf(panel->txtHp), "0/0");
    EXPECT_EQ(TextOf(panel->txtPower), "0");
    // The player's pet reaches full power while this panel is not bound to it, so its bonus must
    // stay hidden.
    user()->BattleModel()->SetPower(12);
    EXPECT_FALSE(Shown(panel->txtBonus));
    // Given a pet later, it shows it at once.
    panel->Set(user()->BattleModelPtr(), user()->ModelPtr());
    EXPECT_EQ(TextOf(panel->txtPower), "12");
    EXPECT_TRUE(Shown(panel->txtBonus));
}

}  // namespace
}  // namespace Zorvale::testing
