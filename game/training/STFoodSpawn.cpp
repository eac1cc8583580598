// Spawn: put the item on its place and pop it in.
#include "game/training/STFoodSpawn.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "framework/Singleton.h"
#include "framework/state_machine/StateMachine.h"
#include "game/data/ZVConfig.h"
#include "game/models/FoodModel.h"
#include "game/training/FoodStates.h"
#include "game/training/TrainingMap.h"

namespace Zorvale {

// The model's slot id chooses the anchor: an id that maps to no stat is a board slot, while one
// that maps to a stat is that stat's eating spot. Without a model or a map the item keeps its
// position but still pops in, so it can reach idle.
void STFoodSpawn::Enter() {
    engine::Transform& t = agent.transform();
    if (const auto& model = agent.model()) {
        const int slotId = model->SlotId();
        const StatType statType = ZVConfig::CONST::GetStatType(slotId);
        if (const TrainingMap* map = KLOFramework::Singleton<TrainingMap>::instance()) {
            engine::Transform* place =
                statType == StatType::Undefined ? map->GetSlot(slotId) : map->GetEatSlot(statType);
            if (place) t.SetPosition(place->Position());
            else engine::Log::Error("Food: slot " + std::to_string(slotId) + " has no place on the board");
        }
    }
    pop_.Kill();
    t.SetLocalScale(engine::Vec3::Zero());
    engine::Ref<Food> food(&agent);
    // The item may be lifted or destroyed during the 0.2 s pop, so only one that is still spawning
    // goes on to idle.
    pop_ = engine::DoScale(t, 1.f, kPopSeconds).SetEase(engine::EaseType::OutBack).OnComplete([this, food] {
        if (Food* f = food.Get(); f && f->smFood() && f->smFood()->CurrentState() == this)
            stateMachine.ChangeState(&f->states()->idle);
    });
}

}  // namespace Zorvale
