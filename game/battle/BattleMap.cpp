// The battle map's registration and its layout.
#include "game/battle/BattleMap.h"

#include <string>

#include "engine/core/Engine.h"
#include "framework/Singleton.h"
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

BattleMap* BuildBattleMap(engine::Engine& e, engine::Transform* parent) {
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
