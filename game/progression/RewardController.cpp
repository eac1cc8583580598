// Stage reward payment.
#include "game/progression/RewardController.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "framework/KLOHelper.h"
#include "framework/Singleton.h"
#include "framework/mvc/SaveBatch.h"
#include "game/models/ModelManager.h"
#include "game/models/RewardModel.h"
#include "game/training/PetController.h"

namespace Zorvale {

using KLOFramework::KLOHelper;
using KLOFramework::Singleton;

namespace {

// current + amount truncated toward zero, kept inside int; an amount that is not a number adds nothing.
int AddTruncated(int current, double amount, RewardType type) {
    // Must come before the range checks. NaN compares false with both limits, so it would pass
    // them and reach the cast, where the result is undefined.
    if (!std::isfinite(amount)) {
        engine::Log::Error(KLOHelper::Format("Reward {0} of {1} is not a number; nothing paid", type,
                                             std::to_string(amount)));
        return current;
    }
    // Added as double, which holds every int exactly and does not wrap. From 10, an amount of 2.9
    // gives 12 and an amount of -2.9 gives 8.
    const double sum = static_cast<double>(current) + std::trunc(amount);
    // Clamped before the cast, because converting a double outside the int range is undefined.
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

}  // namespace

RewardController::RewardController()
    : _expRewardDic{{RewardType::ExpAttack, StatType::Attack}, {RewardType::ExpArmor, StatType::Armor}} {}

// Repeats the step of OnDestroy, for a teardown that does not run that hook.
RewardController::~RewardController() { Singleton<RewardController>::Unset(this); }

void RewardController::Awake() { Singleton<RewardController>::Set(this); }

void RewardController::OnDestroy() {
    MVCBase<ZVGame>::OnDestroy();
    Singleton<RewardController>::Unset(this);
}

void RewardController::GetReward(const RewardModel& reward) {
    ZVGame* game = app();
    ModelManager* models = game ? game->models() : nullptr;
    if (!models) {
        engine::Log::Error("RewardController.GetReward before the game has started: nothing paid");
        return;
    }
    // The pet list that AddExp writes and every other record: one commit (or part of the caller's).
    KLOFramework::MVC::SaveBatch batch(*models);
    // Experience types are recognised by being in the map, so another one needs only a map entry;
    // the other rewards each have their own branch.
    if (auto it = _expRewardDic.find(reward.Type()); it != _expRewardDic.end()) {
        PetController::AddExp(it->second, reward.Amount());
    } else if (reward.Type() == RewardType::Pieces) {
        models->factoryModel->SetPieces(AddTruncated(models->factoryModel->Pieces(), reward.Amount(), reward.Type()));
    } else if (reward.Type() == RewardType::FoodCreate) {
        models->currencyModel->SetFoodCreate(
            AddTruncated(models->currencyModel->FoodCreate(), reward.Amount(), reward.Type()));
    } else {
        engine::Log::Error("Reward of unknown type " + std::to_string(static_cast<int>(reward.Type())) +
                           ": nothing paid");
    }
    // Shared by all branches, so a new reward type needs no write of its own. It has to run while
    // the batch is alive.
    models->WriteAll();
}

}  // namespace Zorvale
