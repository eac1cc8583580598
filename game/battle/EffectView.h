// One strike: the striker's bullets fly from its body point to the target's and burst there with a
// flash. It reports the strike as landed just before the last burst, then removes itself.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/core/Vec3.h"
#include "framework/mvc/View.h"
#include "game/data/EvolutionConfigItem.h"
#include "game/shell/ZVGame.h"

namespace Zorvale {

class EffectView : public KLOFramework::MVC::View<ZVGame> {
public:
    // The popup manager's shot effect template.
    static constexpr const char* kPath = "Prefabs/ShotEffect";
    static constexpr float kStartDelaySeconds = 0.5f;
    static constexpr float kFlightSeconds = 0.7f;
    static constexpr float kBurstSeconds = 0.7f;
    static constexpr float kTailSeconds = 0.7f;
    // One more bullet for every ten levels of the striker's form.
    static constexpr int kLevelsPerBullet = 10;

    // Set public when the strike counts as landed.
    bool isComplete = false;

    // Called right after instantiation. The positions are read when each bullet leaves and lands; a
    // transform that is gone by then stands where it was at Set.
    void Set(const EvolutionConfigItem::EvolutionStat& evolutionConfig, engine::Transform& startPos,
             engine::Transform& endPos);

    static int BulletCount(int level) { return level / kLevelsPerBullet + 1; }

    static engine::Template BuildTemplate();

protected:
    void OnViewInit() override;

private:
    engine::Routine RunAnimation();
    void LaunchBullet();
    void Burst(engine::Vec3 at);
    engine::Vec3 StartPoint() const;
    engine::Vec3 EndPoint() const;

    EvolutionConfigItem::EvolutionStat _evolutionCfg;
    engine::Ref<engine::GameObject> _startPos;
    engine::Ref<engine::GameObject> _endPos;
    engine::Vec3 _startFallback{};
    engine::Vec3 _endFallback{};
};

}  // namespace Zorvale
