// The small pieces of a combat round that only the battle controller places: the flash where a die lands,
// the energy orb that rises to the striker and the glow that charges its shot.
#pragma once

#include "engine/core/Template.h"

namespace Zorvale::BattleEffects {

inline constexpr const char* kDiceLandingPath = "Prefabs/DiceLanding";
inline constexpr const char* kEnergyPath = "Prefabs/Energy";
inline constexpr const char* kChargePath = "Prefabs/Charge";

// UI pieces (under the battle canvas), sized in screen pixels.
engine::Template DiceLandingTemplate();
engine::Template EnergyTemplate();
// A world piece (under the battle map), sized in world units.
engine::Template ChargeTemplate();

}  // namespace Zorvale::BattleEffects
