// A pet's strike and its voice.
#include "game/battle/STPetAttack.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Animator.h"
#include "framework/KLOHelper.h"
#include "game/battle/Pet.h"
#include "game/data/EvolutionConfig.h"
#include "game/models/PetModel.h"
#include "game/shell/AudioType.h"

namespace Zorvale {

using KLOFramework::KLOHelper;

// Entering starts two independent routines on the pet: one plays the attack animation and returns
// the pet to idle after its length, the other waits briefly and plays a voice. Only the first
// handle is kept, so leaving the state cancels the return to idle but does not stop the voice
// routine.
void STPetAttack::Enter() {
    _attackCo = agent.StartRoutine(RunChange());
    agent.StartRoutine(RunSound());
}

void STPetAttack::Exit() {
    if (_attackCo.IsRunning()) agent.StopRoutine(_attackCo);
    _attackCo = {};
}

engine::Routine STPetAttack::RunChange() {
    if (engine::Animator* animator = agent.animator()) animator->Play("Attack");
    // The length is read once the frame has ended, so the state just played is the current one.
    co_await engine::EndOfFrame();
    engine::Animator* animator = agent.animator();
    if (!animator) engine::Log::Error("Pet \"" + agent.gameObject().Name() + "\" attacks without an animator");
    // Without an animator the wait is zero seconds, so the pet still returns to idle instead of
    // staying in this state.
    co_await engine::WaitForSeconds(animator ? animator->CurrentStateLength() : 0.f);
    agent.Ilde();
}

engine::Routine STPetAttack::RunSound() {
    co_await engine::WaitForSeconds(Pet::kVoiceDelaySeconds);
    const int n = engine::Random::Global().Range(1, 3);
    const std::string petId = agent.Model() ? agent.Model()->PetId() : std::string();
    AudioType voice = KLOHelper::EnumParse(KLOHelper::Format("{0}_attack{1}", petId, n), AudioType::Undefined);
    // A name such as Pet1_attack2 that matches no sound falls back to one of the two shared attack
    // sounds.
    if (voice != AudioType::Undefined) {
        agent.PlaySound(voice);
    } else {
        agent.PlaySound(engine::Random::Global().Range(0, 2) == 0 ? AudioType::Attack1 : AudioType::Attack2);
    }
}

}  // namespace Zorvale
