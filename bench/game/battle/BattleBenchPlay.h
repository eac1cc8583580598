// The player's side of the battle-frame benches: the save they start from, and a player who rolls
// whenever allowed and readies at high power while neither pet may fall, so combats come round after round.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/GameSceneRig.h"
#include "engine/core/Engine.h"
#include "engine/storage/PreferenceStore.h"
#include "framework/Singleton.h"
#include "framework/mvc/AppBase.h"
#include "game/battle/BattleController.h"
#include "game/battle/Pet.h"
#include "game/battle/PetBattleModel.h"
#include "game/models/ModelManager.h"
#include "game/shell/ZVGame.h"

namespace benchbattle {

constexpr int kEndlessHp = 1000000;

inline void FillBattleSave(engine::PreferenceStore& store) {
    auto game = KLOFramework::MVC::AppBase::Create<Zorvale::ZVGame>(store);
    game->models()->petListModel->AddPet(std::make_shared<Zorvale::PetModel>("Pet1", 14, 9, 7));
    game->models()->WriteAll();
}

inline Zorvale::BattleController* Battle() { return KLOFramework::Singleton<Zorvale::BattleController>::instance(); }

inline void PlayUser(Zorvale::BattleController& battle) {
    for (Zorvale::Pet* pet : battle.Pets()) {
        Zorvale::PetBattleModel* model = pet->BattleModel();
        if (model && model->Hp() < kEndlessHp / 2) {
            model->SetMaxHp(kEndlessHp);
            model->SetHp(kEndlessHp);
        }
    }
    Zorvale::Pet* user = battle.GetUserPet();
    if (!user || !user->IsCanRollDice()) return;
    if (user->BattleModel()->Power() >= 9) user->Ready();
    else user->RollDice();
}

// The training scene up, then stage 1 started, until the battle shows both pets (and, when asked, waits
// for the player's roll); false, with the bench skipped and the reason given, when it does not.
inline bool OpenStageOne(zorvalebench::GameSceneRig& rig, benchmark::State& state, bool waitForRoll) {
    if (!rig.Error().empty()) {
        state.SkipWithError(rig.Error().c_str());
        return false;
    }
    engine::Engine& eng = rig.engine();
    rig.FrameUntil([&eng] { return eng.scenes().ActiveScene() == "scn_Game" && Battle(); }, 600);
    if (Battle()) Battle()->StartMap(1);
    const bool up = rig.FrameUntil(
        [&eng, waitForRoll] {
            Zorvale::BattleController* b = Battle();
            return b && eng.scenes().ActiveScene() == "scn_Battle" && !eng.Find("PopupLoading") && b->GetUserPet() &&
                   b->GetEnemyPet() && (!waitForRoll || b->GetUserPet()->IsCanRollDice());
        },
        900);
    if (!up)
        state.SkipWithError(waitForRoll ? "the battle did not come up waiting for the player's roll"
                                        : "the battle did not come up with both pets");
    return up;
}

}  // namespace benchbattle
