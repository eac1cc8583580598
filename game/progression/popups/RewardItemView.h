// One reward line of the win popup: the amount of one RewardModel, which shakes each time it is set.
#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "framework/mvc/View.h"
#include "game/shell/ZVGame.h"

namespace Zorvale {

class RewardModel;

class RewardItemView : public KLOFramework::MVC::View<ZVGame> {
public:
    static constexpr float kShakeSeconds = 0.2f;
    static constexpr float kShakeStrength = 0.5f;
    static constexpr int kShakeVibrato = 10;
    static constexpr float kShakeRandomness = 90.f;

    // Set by the template.
    engine::Ref<engine::Text> txtAmount;

    // Shows that reward; refreshes at once when the view is already initialised.
    void Set(std::shared_ptr<RewardModel> model);
    const RewardModel* Model() const { return _model.get(); }

protected:
    // Binds "txtAmount-text" and listens for the model's "Amount".
    void OnViewInit() override;

private:
    std::shared_ptr<RewardModel> _model;
};

}  // namespace Zorvale
