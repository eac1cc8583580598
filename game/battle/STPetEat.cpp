// A pet's eating reaction, its crunch and its voice.
#include "game/battle/STPetEat.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Animator.h"
#include "framework/KLOHelper.h"
#include "game/battle/Pet.h"
#include "game/shell/AudioType.h"

namespace Zorvale {

using KLOFramework::KLOHelper;

void STPetEat::Enter() {
    _eatCo = agent.StartRoutine(RunChange());
    agent.StartRoutine(RunSound());
    const int n = engine::Random::Global().Range(1, 3);
    agent.PlaySound(KLOHelper::EnumParse(KLOHelper::Format("Eat{0}", n), AudioType::Undefined));
}

void STPetEat::Exit() {
    if (_eatCo.IsRunning()) agent.StopRoutine(_eatCo);
    _eatCo = {};
}

engine::Routine STPetEat::RunChange() {
    engine::Animator* animator = agent.animator();
    if (animator) animator->Play("Attack");
    else engine::Log::Error("Pet \"" + agent.gameObject().Name() + "\" eats without an animator");
    co_await engine::WaitForSeconds(animator ? animator->CurrentStateLength() : 0.f);
    // Ilde() runs this state's Exit, which stops this routine: the step ends here and it never resumes.
    agent.Ilde();
    _eatCo = {};
}

engine::Routine STPetEat::RunSound() {
    co_await engine::WaitForSeconds(Pet::kVoiceDelaySeconds);
    agent.PlaySound(agent.IdleVoice());
}

}  // namespace Zorvale
