// The object templates of the pets' looks and of the battle's strike effects, and the paths the battle's
// registration puts them under:
//
//   pet shapes   "Pets/<modelId>"       named by model id (Pet1_1 ... Pet6_3)
//   bullets      "Effects/Bullet_PetN"  named by bullet id
//   explosions   "Effects/Explosion_PetN"
//   hit flash    kHitFlashTemplatePath
#pragma once

#include <string>
#include <vector>

#include "engine/core/Template.h"

namespace Zorvale {

// The 18 model ids with art: every pet of FIRST_PETS in forms 1 to 3.
std::vector<std::string> PetModelIds();
// Canvas height in pixels of a form's art (forms 1, 2, 3: 256, 320, 384).
int PetShapeCanvasPixels(int form);
// The form of a model id: its last digit, kept within 1 to 3.
int PetShapeForm(const std::string& modelId);
// The art's feet stand this many pixels above the canvas's bottom edge, centred; the shape's origin is
// at the feet.
inline constexpr float kPetFeetFromBottomPx = 28.f;

std::string PetShapePath(const std::string& modelId);
std::string EffectPath(const std::string& effectId);

// A PetShape root with a sorting group and an animator ("Idle", a 1 s breathing bob; "Attack", a 0.6 s
// crouch and lunge) that moves the "visual" child, whose sprite sits so the pet's feet are at the
// root's origin. The form is the model id's last digit.
engine::Template PetShapeTemplate(const std::string& modelId);

inline constexpr const char* kHitFlashTemplatePath = "Prefabs/HitFlash";

engine::Template BulletTemplate(const std::string& bulletId);
engine::Template ExplosionTemplate(const std::string& exploseId);
engine::Template HitFlashTemplate();

}  // namespace Zorvale
