// One pet's panel in battle: whose it is ("You" or "Enemy" on a tab), its form's name, level, hit points,
// attack and armor, the 12-step power gauge, the damage one plain strike would do to the opponent, and
// the ready and full-power markers. It also gives the places a rolled die stops at and slides into, and
// where the energy orbs start.
#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/mvc/View.h"
#include "game/data/EvolutionConfigItem.h"
#include "game/shell/ZVGame.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Zorvale {

class PetBattleModel;
class PetModel;

class BattleStatView : public KLOFramework::MVC::View<ZVGame> {
public:
    // The popup manager's templates of the player's panel (low on the screen) and the enemy's (high).
    static constexpr const char* kUserPath = "Prefabs/BattleStatUser";
    static constexpr const char* kEnemyPath = "Prefabs/BattleStatEnemy";

    static constexpr float kHpSeconds = 0.2f;
    static constexpr float kPowerFillSeconds = 0.2f;
    static constexpr float kPowerPulseScale = 2.f;
    static constexpr float kPowerPulseSeconds = 0.1f;
    // The glow behind a full gauge breathes between these alphas.
    static constexpr float kGlowLowAlpha = 0.45f;
    static constexpr float kGlowPulseSeconds = 0.4f;
    static constexpr const char* kBonusText = "x4 BONUS!";
    // The caption of each template's tab: whose panel it is.
    static constexpr const char* kUserCaption = "You";
    static constexpr const char* kEnemyCaption = "Enemy";

    engine::Ref<engine::Text> txtName;
    engine::Ref<engine::Text> txtLevel;
    engine::Ref<engine::Text> txtHp;
    engine::Ref<engine::Text> txtAttack;
    engine::Ref<engine::Text> txtArmor;
    engine::Ref<engine::Text> txtPower;
    engine::Ref<engine::Text> txtDamage;
    engine::Ref<engine::Text> txtBonus;
    engine::Ref<engine::Slider> sldHp;
    engine::Ref<engine::Image> imgPower;
    engine::Ref<engine::GameObject> goReady;
    engine::Ref<engine::GameObject> goEffect;
    engine::Ref<engine::RectTransform> posDice;
    engine::Ref<engine::RectTransform> posIcon;

    // This panel's pet; a panel already initialised refreshes every key.
    void Set(std::shared_ptr<PetBattleModel> battleModel, std::shared_ptr<PetModel> petModel);
    // The opponent, whose armor the expected damage is reckoned against; refreshes like Set.
    void SetEnemy(std::shared_ptr<PetBattleModel> battleModel, std::shared_ptr<PetModel> petModel);

    // The gauge (the die slides into it), the orbs' start and the die's stop; nullptr when the template
    // lacks the piece.
    engine::Transform* sldPos() const;
    engine::Transform* iconPos() const;
    engine::Transform* dicePos() const;

    // The damage of one plain strike of attack against armor, as combat reckons it.
    static int ActualDamage(int attack, int armor);

    static engine::Template BuildUserTemplate();
    static engine::Template BuildEnemyTemplate();

protected:
    void OnViewInit() override;

private:
    // The evolution row of this panel's pet at its HP level; nullptr (logged) when the tables have none.
    const EvolutionConfigItem::EvolutionStat* cfg() const;
    bool IsFromOwnModel(const void* sender) const;
    void RefreshInfo(engine::Text& name);
    void RefreshHp(engine::Text& label);
    void RefreshDamage(engine::Text& label);
    void RefreshPower(engine::Text& label);
    void ShowEffect(engine::GameObject& effect, bool full);

    std::shared_ptr<PetBattleModel> _battleModel;
    std::shared_ptr<PetModel> _model;
    std::shared_ptr<PetBattleModel> _battleEnemyModel;
    std::shared_ptr<PetModel> _modelEnemy;
};

}  // namespace Zorvale
