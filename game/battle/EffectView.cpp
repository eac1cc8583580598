// The strike's bullets and bursts, and its template.
#include "game/battle/EffectView.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "framework/Singleton.h"
#include "game/shell/PopupManager.h"

namespace Zorvale {

using KLOFramework::Singleton;

// Runs one strike from a copied evolution row and two endpoints. RunAnimation waits, launches the
// bullets in quick succession and sets isComplete on a timer of its own, not from a bullet's
// landing. Each bullet is a jump tween whose completion calls Burst, which spawns an explosion and
// a hit flash. Bullets and bursts are created under this view's transform, and the view destroys
// its own object after a tail.
void EffectView::Set(const EvolutionConfigItem::EvolutionStat& evolutionConfig, engine::Transform& startPos,
                     engine::Transform& endPos) {
    _evolutionCfg = evolutionConfig;
    _startPos = engine::Ref<engine::GameObject>(&startPos.gameObject());
    _endPos = engine::Ref<engine::GameObject>(&endPos.gameObject());
    _startFallback = startPos.Position();
    _endFallback = endPos.Position();
}

engine::Vec3 EffectView::StartPoint() const {
    return _startPos ? _startPos->transform().Position() : _startFallback;
}

engine::Vec3 EffectView::EndPoint() const { return _endPos ? _endPos->transform().Position() : _endFallback; }

void EffectView::OnViewInit() { StartRoutine(RunAnimation()); }

engine::Routine EffectView::RunAnimation() {
    co_await engine::WaitForSeconds(kStartDelaySeconds);
    const int count = BulletCount(_evolutionCfg.lv);
    // All launches share the first tenth of the flight time, 0.07 s. Level 25 gives 25 / 10 + 1 =
    // 3 bullets, about 0.023 s apart.
    const double spacing = kFlightSeconds * 0.1 / count;
    for (int i = 0; i < count; ++i) {
        co_await engine::WaitForSeconds(spacing);
        LaunchBullet();
    }
    // Brings the time since the start delay to 0.7 s. The last bullet left at 0.07 s and lands at
    // 0.77 s, so the strike counts as landed just before its burst.
    co_await engine::WaitForSeconds(kFlightSeconds * 0.9);
    isComplete = true;
    co_await engine::WaitForSeconds(kTailSeconds);
    engine().Destroy(&gameObject());
}

void EffectView::LaunchBullet() {
    const PopupManager* popups = Singleton<PopupManager>::instance();
    const engine::Template* bulletTmpl = popups ? popups->GetBullet(_evolutionCfg.bulletId) : nullptr;
    // A missing bullet template costs only the shot: RunAnimation goes on and still sets
    // isComplete, so nobody waits forever.
    if (!bulletTmpl) {
        engine::Log::Error("Bullet " + _evolutionCfg.bulletId + " not found");
        return;
    }
    // Copied because building an object may register templates and move the entry this pointer
    // refers to.
    const engine::Template copy = *bulletTmpl;
    engine::GameObject* bullet = engine().Instantiate(copy, &transform());
    const engine::Vec3 from = StartPoint();
    const engine::Vec3 to = EndPoint();
    bullet->transform().SetPosition(from);
    // The art flies right; a shot going left is mirrored.
    if (to.x < from.x) {
        engine::Vec3 s = bullet->transform().LocalScale();
        bullet->transform().SetLocalScale({-s.x, s.y, s.z});
    }
    // The upper bound is exclusive, so the jump power is 1 to 5 and the arcs of one volley differ.
    const float power = static_cast<float>(engine::Random::Global().Range(1, 6));
    engine::Ref<EffectView> self(this);
    engine::Ref<engine::GameObject> bulletRef(bullet);
    engine::DoJump(bullet->transform(), to, power, 1, kFlightSeconds)
        .SetEase(engine::EaseType::OutFlash)
        .OnComplete([self, bulletRef] {
            EffectView* view = self.Get();
            engine::GameObject* b = bulletRef.Get();
            // The view or the bullet may be gone when the tween ends, hence the two Refs. The
            // burst reads EndPoint again, so it appears where the target is now, not where the
            // bullet was aimed.
            if (!view || !b) return;
            view->Burst(view->EndPoint());
            view->engine().Destroy(b);
        });
}

void EffectView::Burst(engine::Vec3 at) {
    const PopupManager* popups = Singleton<PopupManager>::instance();
    if (!popups) return;
    auto spawn = [&](const engine::Template* tmpl, const std::string& what) {
        if (!tmpl) {
            engine::Log::Error(what + " not found");
            return;
        }
        const engine::Template copy = *tmpl;
        engine::GameObject* go = engine().Instantiate(copy, &transform());
        go->transform().SetPosition(at);
        engine().Destroy(go, kBurstSeconds);
    };
    // The two spawns are independent: if one template is missing it is logged and the other still
    // appears.
    spawn(popups->GetExplose(_evolutionCfg.exploseId), "Explosion " + _evolutionCfg.exploseId);
    spawn(engine().FindTemplate(popups->hitFlashTemplate), "Hit flash template " + popups->hitFlashTemplate);
}

engine::Template EffectView::BuildTemplate() {
    return {"ShotEffect", [](engine::GameObject& root) { root.AddComponent<EffectView>(); }};
}

}  // namespace Zorvale
