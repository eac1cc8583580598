// Idle: on a board slot the board may merge by itself; on an eating spot the item is eaten.
#include "game/training/STFoodIdle.h"

#include "framework/Singleton.h"
#include "game/data/ZVConfig.h"
#include "game/training/Food.h"
#include "game/training/TrainingController.h"

namespace Zorvale {

void STFoodIdle::Enter() {
    TrainingController* board = KLOFramework::Singleton<TrainingController>::instance();
    if (!board || !agent.model()) return;
    const StatType statType = ZVConfig::CONST::GetStatType(agent.model()->SlotId());
    if (statType == StatType::Undefined) board->AutoMerge();
    else board->EatFood(agent, statType);
}

}  // namespace Zorvale
