// Eat: fly to the pet's mouth while growing and then shrinking away; then feed the pet and leave.
#include "game/training/STFoodEat.h"


#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "framework/Singleton.h"
#include "framework/mvc/SaveBatch.h"
#include "game/data/ZVConfig.h"
#include "game/models/ModelManager.h"
#include "game/training/Food.h"
#include "game/training/FoodView.h"
#include "game/training/PetController.h"
#include "game/training/TrainingController.h"
#include "game/training/TrainingMap.h"

namespace Zorvale {

void STFoodEat::Enter() {
    if (FoodView* view = agent.view.Get()) view->Pickup();
    engine::Transform& t = agent.transform();
    const TrainingMap* map = KLOFramework::Singleton<TrainingMap>::instance();
    if (map && map->eatPos)
        fly_ = engine::DoMove(t, map->eatPos->transform().Position(), kFlySeconds).SetEase(engine::EaseType::OutBack);
    engine::Ref<Food> food(&agent);
    grow_ = engine::CreateSequence()
                .Append(engine::DoScale(t, engine::Vec3::One(), kGrowSeconds).SetRelative())
                .Append(engine::DoScale(t, 0.f, kShrinkSeconds).SetEase(engine::EaseType::InBack))
                .SetTarget(engine::TweenTarget(t))
                .OnComplete([this, food] {
                    if (food) Feed();
                });
}

void STFoodEat::Exit() {
    // Leaving before the end (a new Init) must not feed the pet later.
    fly_.Kill();
    grow_.Kill();
    if (FoodView* view = agent.view.Get()) view->Placedown();
}

void STFoodEat::Feed() {
    const auto model = agent.model();
    if (!model) return;
    const StatType statType = ZVConfig::CONST::GetStatType(model->SlotId());
    // The meal is one commit: the experience (and the counted feed) never without the item gone, nor the
    // item gone without its experience.
    KLOFramework::MVC::SaveBatch batch(KLOFramework::Singleton<ModelManager>::instance());
    if (PetController* pets = KLOFramework::Singleton<PetController>::instance()) {
        pets->AddExp(statType, model->Level());
        pets->PetEat();
    } else {
        engine::Log::Error("Food: no pet controller in the scene; the pet is not fed");
    }
    if (TrainingController* board = KLOFramework::Singleton<TrainingController>::instance())
        board->DestroyFood(model.get());
}

}  // namespace Zorvale
