// Pays one line of a stage reward: attack or armor experience to the current pet, food credits or
// factory pieces; every model is written afterwards.
#pragma once

#include <map>

#include "framework/mvc/MVCBase.h"
#include "game/data/StatType.h"
#include "game/models/RewardType.h"
#include "game/shell/ZVGame.h"

namespace Zorvale {

class RewardModel;

class RewardController : public KLOFramework::MVC::MVCBase<ZVGame> {
public:
    // ExpAttack pays Attack experience, ExpArmor Armor experience; there is no HP reward.
    RewardController();
    ~RewardController() override;

    // Experience keeps its fraction; credits and pieces take the amount truncated toward zero.
    void GetReward(const RewardModel& reward);

    const std::map<RewardType, StatType>& ExpRewards() const { return _expRewardDic; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::map<RewardType, StatType> _expRewardDic;
};

}  // namespace Zorvale
