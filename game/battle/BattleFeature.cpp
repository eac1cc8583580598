// Every template of the battle folder, with the popup manager's slots and lists that reach them.
#include "game/battle/BattleFeature.h"

#include <string>

#include "game/battle/BattleEffects.h"
#include "game/battle/BattleStatView.h"
#include "game/battle/BattleView.h"
#include "game/battle/DiceView.h"
#include "game/battle/EffectView.h"
#include "game/battle/Pet.h"
#include "game/battle/PetShapes.h"
#include "game/battle/TextView.h"
#include "game/data/ZVConfig.h"
#include "game/shell/GameRegistry.h"

namespace Zorvale {

void BattleFeature::Register(GameRegistry& registry) {
    // Shapes are listed for every model id, while the loop below covers just the first pets. Path
    // and template come from the same id, so the two stay paired.
    for (const std::string& modelId : PetModelIds())
        registry.AddListed(&PopupAssets::shapeTemplates, PetShapePath(modelId), PetShapeTemplate(modelId));
    // Each first pet adds one bullet and one explosion, with ids made from a fixed prefix and the
    // pet id: a pet "X" gives "Bullet_X" and "Explosion_X". Code that looks one up must build the
    // id the same way, or it finds no template.
    for (const std::string& petId : ZVConfig::CONST::FIRST_PETS) {
        const std::string bulletId = "Bullet_" + petId;
        const std::string exploseId = "Explosion_" + petId;
        registry.AddListed(&PopupAssets::bulletTemplates, EffectPath(bulletId), BulletTemplate(bulletId));
        registry.AddListed(&PopupAssets::explosionTemplates, EffectPath(exploseId), ExplosionTemplate(exploseId));
    }
    // From here on each template has a slot of its own instead of a place in a list, so a new
    // single view needs its own PopupAssets member.
    registry.AddTemplate(&PopupAssets::hitFlashTemplate, kHitFlashTemplatePath, HitFlashTemplate());
    registry.AddTemplate(&PopupAssets::petTemplate, Pet::kPath, Pet::BuildTemplate());
    // One view class serves both panels; the two paths and builders keep the player's layout apart
    // from the enemy's.
    registry.AddTemplate(&PopupAssets::userStatTemplate, BattleStatView::kUserPath, BattleStatView::BuildUserTemplate());
    registry.AddTemplate(&PopupAssets::enemyStatTemplate, BattleStatView::kEnemyPath,
                         BattleStatView::BuildEnemyTemplate());
    registry.AddTemplate(&PopupAssets::battleViewTemplate, BattleView::kPath, BattleView::BuildTemplate());
    registry.AddTemplate(&PopupAssets::diceTemplate, DiceView::kPath, DiceView::BuildTemplate());
    registry.AddTemplate(&PopupAssets::shotEffectTemplate, EffectView::kPath, EffectView::BuildTemplate());
    registry.AddTemplate(&PopupAssets::textViewTemplate, TextView::kPath, TextView::BuildTemplate());
    registry.AddTemplate(&PopupAssets::diceLandingEffect, BattleEffects::kDiceLandingPath,
                         BattleEffects::DiceLandingTemplate());
    registry.AddTemplate(&PopupAssets::energyTemplate, BattleEffects::kEnergyPath, BattleEffects::EnergyTemplate());
    registry.AddTemplate(&PopupAssets::chargeEffect, BattleEffects::kChargePath, BattleEffects::ChargeTemplate());
}

}  // namespace Zorvale
