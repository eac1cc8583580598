// The object templates of the pets' looks and of the battle's effects and views, and how the popup
// manager finds them. Each Register* function may run again: it replaces its templates by path.
//
//   pet shapes   "Pets/<modelId>"       named by model id (Pet1_1 ... Pet6_3)
//   bullets      "Effects/Bullet_PetN"  named by bullet id
//   explosions   "Effects/Explosion_PetN"
//   hit flash, pet, dice, shot effect, floating text: the popup manager's template paths
#pragma once

#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace Zorvale {

class PopupManager;

// The 18 model ids with art: every pet of FIRST_PETS in forms 1 to 3.
std::vector<std::string> PetModelIds();
// Canvas height in pixels of a form's art (forms 1, 2, 3: 256, 320, 384).
int PetShapeCanvasPixels(int form);

// One template per model id: a PetShape root with a sorting group and an animator ("Idle", a 1 s
// breathing bob; "Attack", a 0.6 s crouch and lunge) that moves the "visual" child, whose sprite sits
// so the pet's feet are at the root's origin. Returns the paths, in model id order.
std::vector<std::string> RegisterPetShapeTemplates(engine::Engine& engine);

// The popup manager's hit-flash template path.
inline constexpr const char* kHitFlashTemplatePath = "Prefabs/HitFlash";

// Bullets and explosions per pet, and the hit flash. Returns nothing; the paths are below.
void RegisterEffectTemplates(engine::Engine& engine);
std::vector<std::string> BulletTemplatePaths();
std::vector<std::string> ExplosionTemplatePaths();

// The pet, dice, shot effect and floating text templates.
void RegisterBattleViewTemplates(engine::Engine& engine);

// All of the above, and the popup manager's shape, bullet and explosion lists take their paths
// (each path once; paths already listed keep their place).
void RegisterBattleTemplates(engine::Engine& engine, PopupManager& popups);

}  // namespace Zorvale
