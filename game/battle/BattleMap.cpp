// The battle map's registration and its layout.
#include "game/battle/BattleMap.h"

#include <string>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/Singleton.h"
#include "game/battle/BattleController.h"
#include "game/data/StageConfig.h"
#include "game/data/StageConfigItem.h"
#include "game/shell/UiFields.h"

namespace Zorvale {

using engine::GameObject;
using engine::Vec3;

void BattleMap::Awake() { KLOFramework::Singleton<BattleMap>::Set(this); }

void BattleMap::OnDestroy() { KLOFramework::Singleton<BattleMap>::Unset(this); }

namespace {

GameObject* Node(engine::Engine& e, const std::string& name, engine::Transform& parent, Vec3 position) {
    GameObject* go = e.CreateGameObject(name, &parent);
    go->transform().SetLocalPosition(position);
    return go;
}

}  // namespace

std::string BattleMap::ArenaSprite(int mapId) {
    const int tint = (std::max(mapId, 1) - 1) / 10 % kArenaTints + 1;
    return std::string(StageConfig::IsBossStage(mapId) ? "Sprites/Battle/arenaBoss" : "Sprites/Battle/arena") +
           std::to_string(tint);
}

BattleMap* BuildBattleMap(engine::Engine& e, engine::Transform* parent) {
    // The backdrop of the stage being loaded (the first tint when none is), outside the map so it
    // stays still while the map shakes.
    const BattleController* battle = KLOFramework::Singleton<BattleController>::instance();
    const StageConfigItem* stage = battle ? battle->CfgStage() : nullptr;
    auto* arena = e.CreateGameObject("arena", parent)->AddComponent<engine::SpriteRenderer>(
        BattleMap::ArenaSprite(stage ? stage->mapId : 1));
    arena->SetSortingLayer("Default");
    arena->SetSize(BattleMap::kArenaSize);

    GameObject* root = e.CreateGameObject("BattleMap", parent);
    engine::Transform& t = root->transform();
    UiFields<BattleMap> fields;
    Node(e, ZV_FIELD(fields, userPos), t, BattleMap::kUserPos);
    Node(e, ZV_FIELD(fields, enemyPos), t, BattleMap::kEnemyPos);
    Node(e, ZV_FIELD(fields, userBodyPos), t, BattleMap::kUserPos + BattleMap::kBodyLift);
    Node(e, ZV_FIELD(fields, enemyBodyPos), t, BattleMap::kEnemyPos + BattleMap::kBodyLift);
    // Under the map, so the map's shake carries the pets and effects with it.
    Node(e, ZV_FIELD(fields, parentObject), t, Vec3{});
    auto* map = root->AddComponent<BattleMap>();
    fields.Fill(*map);
    return map;
}

}  // namespace Zorvale
