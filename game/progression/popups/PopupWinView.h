// The won stage's popup: three stars, the stage's rewards revealed one by one, a claim (doubled after a
// rewarded ad if the player asks) that pays them exactly once and marks the stage won, then the way home
// or to the next stage.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/mvc/IPopup.h"
#include "framework/mvc/View.h"
#include "game/data/StageConfigItem.h"
#include "game/shell/ZVGame.h"

namespace engine {
class GameObject;
}

namespace Zorvale {

class RewardItemView;
class RewardModel;

class PopupWinView : public KLOFramework::MVC::View<ZVGame>, public KLOFramework::MVC::IPopup {
public:
    static constexpr float kStarsDelay = 0.5f;
    static constexpr float kRevealStepSeconds = 0.4f;
    static constexpr float kPlainClaimDelay = 1.5f;
    static constexpr float kClaimStartSeconds = 0.4f;
    static constexpr float kClaimStepSeconds = 0.4f;
    static constexpr float kClaimEndSeconds = 0.5f;

    // Set by the template.
    engine::Ref<engine::RectTransform> content;
    engine::Ref<engine::Button> btnClaim;
    engine::Ref<engine::Button> btnClaimX2;
    engine::Ref<engine::Button> btnHome;
    engine::Ref<engine::Button> btnNextStage;
    engine::Ref<engine::GameObject> goButtonStage;
    std::vector<engine::Ref<engine::RectTransform>> goStars;
    engine::Ref<engine::CanvasGroup> cvgReward;
    engine::Ref<engine::CanvasGroup> cvgButton;
    engine::Ref<engine::CanvasGroup> cvgAttack;
    engine::Ref<engine::CanvasGroup> cvgArmor;
    engine::Ref<engine::CanvasGroup> cvgFood;
    engine::Ref<engine::CanvasGroup> cvgPieces;
    engine::Ref<RewardItemView> expAttackView;
    engine::Ref<RewardItemView> expArmorView;
    engine::Ref<RewardItemView> foodView;
    engine::Ref<RewardItemView> piecesView;

    // The won stage's row; given through ShowPopup's init callback, before the view initialises.
    void Set(const StageConfigItem& stageConfig);

    // The rewards shown, in order (attack, armor, food credits, and pieces on a first win).
    const std::vector<std::shared_ptr<RewardModel>>& Models() const { return _models; }
    // True once the claim has paid.
    bool IsPaid() const { return _isPaid; }

    void Open() override;
    void Close() override;
    bool IsClosing() const { return closing_; }

    // The template the popup manager opens for PopupType::Win.
    static engine::Template BuildTemplate();

protected:
    void OnViewInit() override;

private:
    // The stage's first win: false until its rewards have been paid.
    bool IsCleared() const;
    void InitModel();
    void ClaimReward(bool isX2);
    engine::Routine RunReveal();
    engine::Routine RunClaim(bool isX2);
    void GetRaward();
    // The claim could not be paid: the amounts go back to the stage's and the claim buttons return.
    void RestoreClaim();
    void ShowClaimButtons(bool on);
    void OnClaimX2();
    void OnHome();
    void OnNextStage();
    // amount x factor, to the nearest whole number, halves to even.
    static double ClaimedAmount(double amount, int factor);

    StageConfigItem _cfg;
    std::vector<std::shared_ptr<RewardModel>> _models;
    bool _isClaiming = false;
    bool _isPaid = false;
    bool closing_ = false;
    // A rewarded video asked for and not yet answered; the request's number tells a late or repeated
    // answer from the current one.
    bool _isWaitingAd = false;
    int _adRequest = 0;
    // Home or next stage was chosen; the popup takes no more taps.
    bool _hasLeft = false;
    engine::SequenceHandle _starsSeq;
    engine::RoutineHandle _revealCo;
    engine::RoutineHandle _claimCo;
    // The stage's name under the ribbon, written when the row is known.
    engine::Ref<engine::Text> _txtStage;
};

}  // namespace Zorvale
