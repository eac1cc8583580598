// The battle scene's fixed places: where the two pets stand, their body points (origin and target of
// shots, effects and damage texts) and the parent of the pets and effects. Shaking its object shakes
// the whole fight.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include <string>

#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

namespace engine {
class Engine;
class GameObject;
class Transform;
}  // namespace engine

namespace Zorvale {

class BattleMap : public engine::Component {
public:
    engine::Ref<engine::GameObject> userPos;
    engine::Ref<engine::GameObject> enemyPos;
    engine::Ref<engine::GameObject> userBodyPos;
    engine::Ref<engine::GameObject> enemyBodyPos;
    engine::Ref<engine::GameObject> parentObject;

    // World units (camera half-height 10): the player's pet low on the left, the enemy high on the
    // right; each body point sits over its pet's middle.
    static constexpr engine::Vec3 kUserPos{-2.6f, -3.2f, 0.f};
    static constexpr engine::Vec3 kEnemyPos{2.6f, 2.4f, 0.f};
    static constexpr engine::Vec3 kBodyLift{0.f, 1.2f, 0.f};

    // The backdrop of a stage: six tints, each for ten stages in turn, and a boss version of each with
    // a darker, redder sky.
    static std::string ArenaSprite(int mapId);
    // The backdrop covers the tallest and the widest screen (960 x 1680 px at 64 px per world unit), so no
    // screen shape shows its edge.
    static constexpr engine::Vec2 kArenaSize{15.f, 26.25f};
    static constexpr int kArenaTints = 6;

protected:
    // Registers as the single BattleMap; unregisters only while still the registered one.
    void Awake() override;
    void OnDestroy() override;
};

// Builds the layout under parent (nullptr: a root) and returns its BattleMap.
BattleMap* BuildBattleMap(engine::Engine& engine, engine::Transform* parent);

}  // namespace Zorvale
