// The won stage's popup and its template. Paying is one synchronous step at the very end of the claim,
// so a popup that goes away earlier (the game closed, the scene left) has paid nothing and written
// nothing, and one that gets there pays everything once.
#include "game/progression/popups/PopupWinView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "framework/KLOHelper.h"
#include "framework/Singleton.h"
#include "framework/mvc/AppBase.h"
#include "framework/mvc/SaveBatch.h"
#include "game/battle/BattleController.h"
#include "game/models/ModelManager.h"
#include "game/models/RewardModel.h"
#include "game/models/StageListModel.h"
#include "game/progression/RewardController.h"
#include "game/progression/popups/PopupTransition.h"
#include "game/progression/popups/ResultFrame.h"
#include "game/progression/popups/RewardItemView.h"
#include "game/shell/AdsManager.h"
#include "game/shell/Palette.h"
#include "game/shell/PopupManager.h"
#include "game/shell/UiBuild.h"
#include "game/shell/UiFields.h"

namespace Zorvale {

using KLOFramework::KLOHelper;
using KLOFramework::Singleton;
using KLOFramework::MVC::EventBase;

namespace {

using namespace UiAnchor;
using engine::Vec2;

// The frame's art is 600 x 800 with its content well at x 40, y 120, 520 x 610 from the top left.
constexpr Vec2 kPanelSize = ResultFrame::kPanelSize;
constexpr Vec2 kStageOffset{0.f, -90.f};
constexpr Vec2 kStageSize{400.f, 44.f};
constexpr int kStageFontSize = 30;
// The reward panel: one row per reward, icon, name and amount.
constexpr Vec2 kRewardOffset{0.f, -50.f};
constexpr Vec2 kRewardSize{480.f, 350.f};
// The panel art (256 px) draws its box from y 4 to 240 with a 5 px outline and a shadow below, so its
// inside runs from 6.5 to 237.5 of 256: the four rows stand centred in that, clear of the outline.
constexpr float kListInsideTop = kRewardSize.y / 2.f - kRewardSize.y * 6.5f / 256.f;
constexpr float kListInsideBottom = kRewardSize.y / 2.f - kRewardSize.y * 237.5f / 256.f;
// The step is 4 units more than the row height of 70, which leaves a thin gap between neighbouring
// rows.
constexpr float kRowStep = 74.f;
constexpr Vec2 kRowSize{424.f, 70.f};
constexpr float kRowTop = (kListInsideTop + kListInsideBottom) / 2.f + 1.5f * kRowStep;
constexpr Vec2 kIconOffset{-176.f, 0.f};
constexpr Vec2 kIconSize{64.f, 64.f};
constexpr Vec2 kNameOffset{-40.f, 0.f};
constexpr Vec2 kNameSize{200.f, 56.f};
constexpr int kNameFontSize = 28;
// The amount's box starts at 52 and the name's ends at 60. The 8 units they share do no harm as
// long as the name is aligned left and the amount right.
constexpr Vec2 kAmountOffset{132.f, 0.f};
constexpr Vec2 kAmountSize{160.f, 60.f};
constexpr int kAmountFontSize = 40;
// The two pairs of buttons share the bottom of the well.
constexpr float kButtonY = -300.f;
// Buttons 240 wide at -130 and +130 run from -250 to -10 and from 10 to 250, so 20 units stay free
// between them.
constexpr float kButtonX = 130.f;
constexpr Vec2 kButtonSize{240.f, 104.f};
constexpr int kButtonFontSize = 34;
constexpr Vec2 kAdsCaptionOffset{24.f, 0.f};

constexpr float kRewardScale = 1.5f;
// Pieces start larger than the other rewards, so a first win's extra row lands with more weight.
constexpr float kPiecesScale = 2.f;
constexpr float kRewardFadeSeconds = 0.15f;
constexpr float kItemFadeSeconds = 0.2f;
constexpr float kPiecesFadeSeconds = 0.1f;
constexpr float kBeforePiecesSeconds = 0.2f;
constexpr float kButtonFadeSeconds = 0.2f;
// Each star grows a little faster than the one before it; never faster than this.
constexpr float kStarSeconds = 0.5f;
constexpr float kStarStepSeconds = 0.15f;
constexpr float kShortestStarSeconds = 0.05f;

// Starts from the group's current alpha. The running fade is killed first, because a claim tapped
// while the buttons still fade in starts a fade to 0, and two tweens would otherwise pull the same
// alpha both ways.
void Fade(engine::CanvasGroup* group, float alpha, float seconds) {
    if (!group) return;
    engine::DoKill(*group);
    engine::DoFade(
        *group, [group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, alpha, seconds);
}

// Kills the fade before writing, or the tween's next step would overwrite the value set here.
void SetAlpha(const engine::Ref<engine::CanvasGroup>& group, float alpha) {
    if (engine::CanvasGroup* g = group.Get()) {
        engine::DoKill(*g);
        g->SetAlpha(alpha);
    }
}

// Stops a scale tween still running from an earlier reveal, so the start size set here holds until
// GrowIn takes over.
void SetScale(const engine::Ref<RewardItemView>& view, float scale) {
    if (RewardItemView* v = view.Get()) {
        engine::DoKill(v->transform());
        v->transform().SetLocalScale({scale, scale, scale});
    }
}

// Despite the name the row shrinks: SetScale has put it at 1.5 or 2, and this brings it to 1.
// OutBack overshoots, so it dips a little below 1 before it settles. It kills no earlier tween
// itself and relies on SetScale having run first.
void GrowIn(const engine::Ref<RewardItemView>& view) {
    if (RewardItemView* v = view.Get())
        engine::DoScale(v->transform(), 1.f, PopupWinView::kRevealStepSeconds).SetEase(engine::EaseType::OutBack);
}

void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (engine::Button* b = button.Get()) b->gameObject().SetActive(shown);
}

// With ink set, the label loses its outline and takes the dark text colour for use on the light
// panel; otherwise it keeps the look that UiBuild::Label gave it.
engine::Text* Caption(engine::Engine& e, engine::GameObject& parent, const char* name, Vec2 offset, Vec2 size,
                      const std::string& text, int fontSize, bool ink) {
    auto* node = UiBuild::Node(e, parent, name, kCentre, offset, size);
    engine::Text* label = UiBuild::Label(node->gameObject(), text, fontSize);
    if (ink) {
        label->SetOutline(false);
        label->SetColor(Palette::kInkText);
    }
    return label;
}

engine::GameObject& MakeButton(engine::Engine& e, engine::GameObject& parent, const char* name, const char* sprite,
                           Vec2 offset, const std::string& caption, Vec2 captionOffset = {}) {
    auto* node = UiBuild::Node(e, parent, name, kCentre, offset, kButtonSize);
    UiBuild::Image(node->gameObject(), sprite);
    node->gameObject().AddComponent<engine::Button>();
    Caption(e, node->gameObject(), "txtCaption", captionOffset, kButtonSize, caption, kButtonFontSize, false);
    return node->gameObject();
}

}  // namespace

// The row is copied whole, so later reads of the map id and the amounts do not depend on the
// caller's object.
void PopupWinView::Set(const StageConfigItem& stageConfig) { _cfg = stageConfig; }

// InitModel, Open and RunReveal each ask this, and their answers must agree, or a pieces row could
// show without a model. They do agree while the claim is unpaid, since this popup marks the stage
// won only in GetRaward.
bool PopupWinView::IsCleared() const {
    const ZVGame* game = app();
    const ModelManager* models = game ? game->models() : nullptr;
    const StageListModel* stages = models ? models->stageListModel : nullptr;
    const StageModel* stage = stages ? stages->GetStage(_cfg.mapId) : nullptr;
    // A stage the ladder does not know can never be marked won; treating it as won keeps its first-win
    // pieces from being paid again on every win.
    return !stage || stage->IsWin();
}

// Rounds by hand so that the result does not hang on the floating point rounding mode. For example
// 1.25 x 2 = 2.5 gives 2, because 2 is even, while 1.75 x 2 = 3.5 gives 4. The plain claim's
// factor of 1 rounds as well. Infinity and NaN come back unchanged, as floor and fmod have no
// useful answer for them.
double PopupWinView::ClaimedAmount(double amount, int factor) {
    const double value = amount * factor;
    if (!std::isfinite(value)) return value;
    const double down = std::floor(value);
    const double rest = value - down;
    if (rest < 0.5) return down;
    if (rest > 0.5) return down + 1.0;
    return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}

void PopupWinView::OnViewInit() {
    // Closed before it ever opened (all popups closed in its first frame): opening now would stop the close.
    if (closing_) return;
    PopupTransition::PlayEffect(AudioType::Win);
    // An unknown stage is reported but does not stop the popup: the player can still claim the
    // ordinary rewards, and IsCleared keeps the pieces out.
    const ZVGame* game = app();
    const ModelManager* models = game ? game->models() : nullptr;
    if (!models || !models->stageListModel || !models->stageListModel->GetStage(_cfg.mapId))
        engine::Log::Error(
            KLOHelper::Format("PopupWinView: stage {0} is not in the stage list; it cannot be marked won", _cfg.mapId));
    // The models are handed to the lines before Open starts the reveal, so the rows hold their
    // amounts by the time they fade in.
    InitModel();
    if (engine::Text* stage = _txtStage.Get()) {
        std::string text = "Stage ";
        text += std::to_string(_cfg.mapId);
        stage->SetText(text);
    }

    // The listeners hold a Ref and not a bare pointer, and each looks the view up again at the
    // tap, so a tap that comes after the popup is gone does nothing.
    engine::Ref<PopupWinView> self(this);
    if (engine::Button* b = btnClaim.Get())
        b->onClick().AddListener([self] {
            PopupWinView* view = self.Get();
            // ClaimReward makes the same checks; they stand here too so that an ignored tap makes
            // no sound. A pending ad does not block the plain claim: if the video is answered
            // later, ClaimReward finds the claim under way and drops the answer.
            if (!view || view->_isClaiming || view->_isPaid || view->closing_) return;
            PopupTransition::PlayEffect(AudioType::Button);
            view->ClaimReward(false);
        });
    if (engine::Button* b = btnClaimX2.Get())
        b->onClick().AddListener([self] {
            if (PopupWinView* view = self.Get()) view->OnClaimX2();
        });
    if (engine::Button* b = btnHome.Get())
        b->onClick().AddListener([self] {
            if (PopupWinView* view = self.Get()) view->OnHome();
        });
    if (engine::Button* b = btnNextStage.Get())
        b->onClick().AddListener([self] {
            if (PopupWinView* view = self.Get()) view->OnNextStage();
        });

    AddDataKeyListen<engine::Button>(
        "btnClaimX2-interactable", btnClaimX2.Get(),
        [](engine::Button& button, const EventBase&) {
            // Asked again on each UpdateEvent, so the double claim follows an ad that becomes
            // ready or runs out while the popup is open. Without an AdsManager the button stays
            // off.
            const AdsManager* ads = Singleton<AdsManager>::instance();
            button.SetInteractable(ads && ads->IsAdsReady(AdsManager::AdsType::Reward));
        },
        {KLOFramework::MVC::AppBase::UpdateEvent});
    Open();
}

// Builds the list afresh from the stage's row, so it also serves to undo amounts that a failed
// claim has already doubled. The list and the line share one model: what RunClaim writes is both
// what the line shows and what GetRaward pays.
void PopupWinView::InitModel() {
    _models.clear();
    ZVGame* game = app();
    const bool cleared = IsCleared();
    auto add = [&](RewardType type, double amount, const engine::Ref<RewardItemView>& view) {
        auto model = std::make_shared<RewardModel>(type, amount);
        // Announced on the game's bus, so the reward lines hear their amounts change.
        model->SetApp(game);
        _models.push_back(model);
        if (RewardItemView* v = view.Get()) v->Set(model);
    };
    add(RewardType::ExpAttack, _cfg.expAttack, expAttackView);
    add(RewardType::ExpArmor, _cfg.expArmor, expArmorView);
    add(RewardType::FoodCreate, _cfg.foodCreate, foodView);
    // A first win gives four models, a repeated win three. Open hides the pieces row in the second
    // case, so no line stands there without a reward.
    if (!cleared) add(RewardType::Pieces, _cfg.factoryPieces, piecesView);
}

// Puts the popup back to its hidden start and then runs the show: the stars one after another,
// then RunReveal for the rows and buttons. Whatever an earlier call left running is stopped first,
// so two reveals cannot overlap.
void PopupWinView::Open() {
    PopupTransition::PlayEffect(AudioType::PopupOpen);
    _starsSeq.Kill();
    if (_revealCo.IsRunning()) StopRoutine(_revealCo);
    // Being transparent does not stop a group from taking taps, so the unseen buttons are shut off
    // explicitly until the reveal is done.
    if (engine::CanvasGroup* g = cvgButton.Get()) g->SetBlocksRaycasts(false);
    for (const auto* group : {&cvgReward, &cvgButton, &cvgAttack, &cvgArmor, &cvgFood, &cvgPieces})
        SetAlpha(*group, 0.f);
    // The other three rows keep their places when this one is hidden; the list is not centred
    // again.
    if (RewardItemView* pieces = piecesView.Get()) pieces->gameObject().SetActive(!IsCleared());
    for (const engine::Ref<engine::RectTransform>& star : goStars)
        if (engine::RectTransform* s = star.Get()) {
            engine::DoKill(s->transform());
            s->transform().SetLocalScale({0.f, 0.f, 0.f});
        }
    PopupTransition::ScaleOpen(content.Get());
    // Home and next stage stay out of sight until GetRaward has paid.
    if (engine::GameObject* stage = goButtonStage.Get()) stage->SetActive(false);

    _starsSeq = engine::CreateSequence();
    _starsSeq.AppendInterval(kStarsDelay);
    for (size_t i = 0; i < goStars.size(); ++i) {
        engine::RectTransform* s = goStars[i].Get();
        if (!s) continue;
        // Three stars take 0.5, 0.35 and 0.2 seconds. With the first delay of 0.5 the reveal
        // therefore begins about 1.55 seconds after opening. The lower bound matters from the
        // fifth star on, where the sum would be negative (0.5 - 4 x 0.15 = -0.1).
        const float seconds = std::max(kShortestStarSeconds, kStarSeconds - kStarStepSeconds * static_cast<float>(i));
        _starsSeq.Append(engine::DoScale(s->transform(), 1.f, seconds).SetEase(engine::EaseType::OutBack));
    }
    engine::Ref<PopupWinView> self(this);
    // Bound to the popup, so the sequence dies with it.
    _starsSeq.SetTarget(gameObject()).OnComplete([self] {
        // The handle is kept so that Close, or another Open, can stop the reveal half way.
        if (PopupWinView* view = self.Get()) view->_revealCo = view->StartRoutine(view->RunReveal());
    });
}

// Shows the rows 0.4 seconds apart. On a repeated win the buttons come after 1.2 seconds; on a
// first win the extra pause of 0.2 and the pieces' own step move that to 1.8. The plain claim
// follows 1.5 seconds later. Each wait is a point where Close may stop the routine.
engine::Routine PopupWinView::RunReveal() {
    // Read once and kept over the waits, so the whole reveal follows one answer.
    const bool cleared = IsCleared();
    // All start sizes can be set at once because every row is still at alpha 0; each one is seen
    // only when its own fade begins.
    SetScale(expAttackView, kRewardScale);
    SetScale(expArmorView, kRewardScale);
    SetScale(foodView, kRewardScale);
    SetScale(piecesView, kPiecesScale);
    Fade(cvgReward.Get(), 1.f, kRewardFadeSeconds);
    Fade(cvgAttack.Get(), 1.f, kItemFadeSeconds);
    GrowIn(expAttackView);
    co_await engine::WaitForSeconds(kRevealStepSeconds);

    Fade(cvgArmor.Get(), 1.f, kItemFadeSeconds);
    GrowIn(expArmorView);
    co_await engine::WaitForSeconds(kRevealStepSeconds);

    Fade(cvgFood.Get(), 1.f, kItemFadeSeconds);
    GrowIn(foodView);
    co_await engine::WaitForSeconds(kRevealStepSeconds);

    if (!cleared) {
        co_await engine::WaitForSeconds(kBeforePiecesSeconds);
        Fade(cvgPieces.Get(), 1.f, kPiecesFadeSeconds);
        GrowIn(piecesView);
        co_await engine::WaitForSeconds(kRevealStepSeconds);
    }

    // The buttons: the double claim first, the plain claim a moment later.
    if (_isClaiming || _isPaid) co_return;
    ShowClaimButtons(true);
    // Hidden in the same step that shows the group, so the plain button does not flash up beside
    // the double claim.
    SetShown(btnClaim, false);
    co_await engine::WaitForSeconds(kPlainClaimDelay);
    // Asked again after the wait: the double claim may have been tapped in those 1.5 seconds, and
    // the plain button must not come back during it.
    if (!_isClaiming && !_isPaid) SetShown(btnClaim, true);
}

// Taps are switched at once while the alpha takes 0.2 seconds, so buttons that are fading out can
// no longer be pressed.
void PopupWinView::ShowClaimButtons(bool on) {
    engine::CanvasGroup* group = cvgButton.Get();
    if (!group) return;
    group->SetBlocksRaycasts(on);
    Fade(group, on ? 1.f : 0.f, kButtonFadeSeconds);
}

void PopupWinView::OnClaimX2() {
    // The waiting flag keeps a second tap from asking for another video while the first is still
    // unanswered.
    if (_isClaiming || _isPaid || closing_ || _isWaitingAd) return;
    PopupTransition::PlayEffect(AudioType::Button);
    AdsManager* ads = Singleton<AdsManager>::instance();
    if (!ads) {
        engine::Log::Error("PopupWinView: no AdsManager; the double claim is not offered");
        return;
    }
    const int request = ++_adRequest;
    // Set before ShowAds, because the callback may run inside that call; set afterwards, the flag
    // would make the callback drop a valid answer and then stay on.
    _isWaitingAd = true;
    engine::Ref<PopupWinView> self(this);
    const bool started = ads->ShowAds(AdsManager::AdsType::Reward, [self, request](bool rewarded) {
        PopupWinView* view = self.Get();
        // Only the first answer to the latest request counts.
        if (!view || !view->_isWaitingAd || request != view->_adRequest) return;
        view->_isWaitingAd = false;
        // A video without a reward only clears the waiting flag, so both ways to claim remain
        // open.
        if (rewarded) view->ClaimReward(true);
    });
    // No video started, so no answer will come: the buttons stay as they are.
    if (!started && request == _adRequest) _isWaitingAd = false;
}

// Both buttons and the ad's answer come through here, so this one check lets a single claim run.
// An answer that arrives while the popup closes is dropped here too.
void PopupWinView::ClaimReward(bool isX2) {
    if (_isClaiming || _isPaid || closing_) return;
    // Raised before the routine starts, since the amounts are not paid until seconds later and a
    // second claim must be refused all that time.
    _isClaiming = true;
    ShowClaimButtons(false);
    _claimCo = StartRoutine(RunClaim(isX2));
}

// Counts the rewards up one by one and pays at the end. Four rewards take 0.4 + 4 x 0.4 + 0.5 =
// 2.5 seconds, three take 2.1. Until GetRaward runs only the popup's own models have changed, so
// stopping at any wait loses nothing that was saved.
engine::Routine PopupWinView::RunClaim(bool isX2) {
    const int factor = isX2 ? 2 : 1;
    co_await engine::WaitForSeconds(kClaimStartSeconds);
    // Copied: a listener of an amount could in principle change the list.
    const std::vector<std::shared_ptr<RewardModel>> rewards = _models;
    for (const std::shared_ptr<RewardModel>& reward : rewards) {
        // The new amount replaces the old one in the shared model, so running this twice on the
        // same models would double twice. RestoreClaim rebuilds them for that reason.
        reward->SetAmount(ClaimedAmount(reward->Amount(), factor));
        PopupTransition::PlayEffect(AudioType::Button);
        co_await engine::WaitForSeconds(kClaimStepSeconds);
    }
    co_await engine::WaitForSeconds(kClaimEndSeconds);
    GetRaward();
}

// Has no waits: once past the checks, paying, marking the stage and writing happen in one go, and
// Close cannot cut in between as it can in RunClaim.
void PopupWinView::GetRaward() {
    if (_isPaid) return;
    RewardController* rewards = Singleton<RewardController>::instance();
    ZVGame* game = app();
    ModelManager* models = game ? game->models() : nullptr;
    // Checked before anything is marked, so a failure here leaves the claim unpaid and open to
    // another try.
    if (!rewards || !models) {
        engine::Log::Error("PopupWinView: no RewardController or models; nothing paid, the claim is offered again");
        RestoreClaim();
        return;
    }
    // Marked first: paying raises model events, and nothing they start may pay a second time.
    _isPaid = true;
    _isClaiming = false;
    {
        // Every reward and the won stage in one commit: a kill before it pays nothing and leaves the
        // stage to be won again; a kill after it has paid everything once.
        KLOFramework::MVC::SaveBatch batch(*models);
        for (const std::shared_ptr<RewardModel>& reward : _models) rewards->GetReward(*reward);
        // For a stage that is not in the list the rewards are still paid and just the won mark is
        // left out.
        if (StageModel* stage = models->stageListModel ? models->stageListModel->GetStage(_cfg.mapId) : nullptr)
            stage->SetIsWin(true);
        models->WriteAll();
    }
    // The payment is already done, so a missing controller is logged and the way on is still
    // offered.
    if (BattleController* battle = Singleton<BattleController>::instance())
        battle->EndBattle();
    else
        engine::Log::Error("PopupWinView: no BattleController to end the battle");
    // These buttons stand where the claim buttons were; that group has faded out and takes no
    // taps, so it does not cover them.
    if (engine::GameObject* stage = goButtonStage.Get()) stage->SetActive(true);
}

// Rebuilding the models is what makes a second try correct: a reward of 50 already shown as 100
// goes back to 50, where another double claim would otherwise make it 200. The plain button
// returns at once, without the delay of the first reveal.
void PopupWinView::RestoreClaim() {
    _isClaiming = false;
    InitModel();
    ShowClaimButtons(true);
    SetShown(btnClaim, true);
}

// Leaving needs a paid claim, and the flag shared with OnNextStage lets just one of the two
// choices through. It is raised after the controller is found, so a failed try leaves both buttons
// working.
void PopupWinView::OnHome() {
    if (!_isPaid || closing_ || _hasLeft) return;
    BattleController* battle = Singleton<BattleController>::instance();
    if (!battle) {
        engine::Log::Error("PopupWinView: no BattleController; cannot go home");
        return;
    }
    _hasLeft = true;
    battle->EndBattleAndBackTrainingScene();
}

void PopupWinView::OnNextStage() {
    if (!_isPaid || closing_ || _hasLeft) return;
    const ZVGame* game = app();
    const ModelManager* models = game ? game->models() : nullptr;
    // After stage 7 this asks for stage 8; if the list has none, the tap has no effect.
    const int next = _cfg.mapId + 1;
    // The last stage has no next one: only home leads on.
    if (!models || !models->stageListModel || !models->stageListModel->GetStage(next)) return;
    BattleController* battle = Singleton<BattleController>::instance();
    if (!battle) {
        engine::Log::Error("PopupWinView: no BattleController; cannot start the next stage");
        return;
    }
    _hasLeft = true;
    // The popups go before the next battle starts. From here on the method uses only its locals,
    // so it does not matter what closing does to this view.
    if (PopupManager* popups = Singleton<PopupManager>::instance()) popups->CloseAllPopup();
    battle->StartMap(next);
}

void PopupWinView::Close() {
    if (closing_) return;
    // A closing popup pays nothing: the claim stops here, before anything was written.
    if (_claimCo.IsRunning()) StopRoutine(_claimCo);
    // A reveal left running would turn the buttons back on while the popup shrinks away.
    if (_revealCo.IsRunning()) StopRoutine(_revealCo);
    _starsSeq.Kill();
    if (engine::CanvasGroup* g = cvgButton.Get()) g->SetBlocksRaycasts(false);
    // The class does not set closing_ itself but hands it to CloseScaled; the guards in the tap
    // handlers, in ClaimReward and at the top of this method all read it.
    PopupTransition::CloseScaled(gameObject(), content.Get(), closing_);
}

namespace {

// One reward row under its group: the line's view (scaled as one) holds the icon, the name and the amount.
void RewardRow(engine::Engine& e, engine::GameObject& panel, const char* groupName, const char* viewName, int row,
               const char* icon, const std::string& name) {
    // The fade and the scale sit on two nodes: this outer one holds the place and the CanvasGroup,
    // the inner line is what SetScale and GrowIn resize.
    auto* group = UiBuild::Node(e, panel, groupName, kCentre, {0.f, kRowTop - kRowStep * static_cast<float>(row)},
                                kRowSize);
    group->gameObject().AddComponent<engine::CanvasGroup>()->SetAlpha(0.f);
    auto* line = UiBuild::Fill(e, group->gameObject(), viewName);
    // Each row has its own field list, because its amount label belongs to the RewardItemView
    // added here and not to the popup.
    UiFields<RewardItemView> fields;
    auto* iconNode = UiBuild::Node(e, line->gameObject(), "imgIcon", kCentre, kIconOffset, kIconSize);
    UiBuild::Image(iconNode->gameObject(), icon)->SetRaycastTarget(false);
    Caption(e, line->gameObject(), "txtName", kNameOffset, kNameSize, name, kNameFontSize, true)
        ->SetAlignment(engine::Text::Alignment::MiddleLeft);
    Caption(e, line->gameObject(), ZV_FIELD(fields, txtAmount), kAmountOffset, kAmountSize, "", kAmountFontSize, false)
        ->SetAlignment(engine::Text::Alignment::MiddleRight);
    fields.Fill(*line->gameObject().AddComponent<RewardItemView>());
}

}  // namespace

// Builds the nodes first and adds the view last, so every field has something to point at when it
// is filled. The nodes start hidden, in the same state that Open sets.
engine::Template PopupWinView::BuildTemplate() {
    return {"PopupWin", [](engine::GameObject& root) {
                engine::Engine& e = root.engine();
                UiFields<PopupWinView> fields;
                auto* panel = PopupTransition::BuildScaledFrame(root, ZV_FIELD(fields, content),
                                                                "Sprites/Battle/popupWin", kPanelSize);
                engine::GameObject& p = panel->gameObject();

                const std::vector<engine::RectTransform*> places =
                    ResultFrame::Build(p, "Sprites/Battle/ribbonWin", "Victory!");
                auto* stageNode = UiBuild::Node(e, p, "txtStage", kTop, kStageOffset, kStageSize);
                engine::Text* stage = UiBuild::Label(stageNode->gameObject(), "", kStageFontSize);
                stage->SetOutline(false);
                stage->SetColor(Palette::kInkText);

                // Each star grows over its empty place.
                std::vector<engine::Ref<engine::RectTransform>> stars;
                // One star for each place the frame returns, so goStars and the reveal follow the
                // frame's count without a number of their own.
                for (size_t i = 0; i < places.size(); ++i) {
                    auto* star = UiBuild::Fill(e, places[i]->gameObject(), "star@" + std::to_string(i));
                    UiBuild::Image(star->gameObject(), "Sprites/Board/star")->SetRaycastTarget(false);
                    star->transform().SetLocalScale({0.f, 0.f, 0.f});
                    stars.emplace_back(star);
                }

                auto* rewards = UiBuild::Node(e, p, ZV_FIELD(fields, cvgReward), kCentre, kRewardOffset, kRewardSize);
                UiBuild::Image(rewards->gameObject(), "Sprites/UI/panel")->SetRaycastTarget(false);
                rewards->gameObject().AddComponent<engine::CanvasGroup>()->SetAlpha(0.f);
                engine::GameObject& r = rewards->gameObject();
                RewardRow(e, r, ZV_FIELD(fields, cvgAttack), ZV_FIELD(fields, expAttackView), 0,
                          "Sprites/Battle/rewardAttackExp", "Attack exp");
                RewardRow(e, r, ZV_FIELD(fields, cvgArmor), ZV_FIELD(fields, expArmorView), 1,
                          "Sprites/Battle/rewardArmorExp", "Armor exp");
                RewardRow(e, r, ZV_FIELD(fields, cvgFood), ZV_FIELD(fields, foodView), 2, "Sprites/UI/foodCredit",
                          "Food");
                RewardRow(e, r, ZV_FIELD(fields, cvgPieces), ZV_FIELD(fields, piecesView), 3,
                          "Sprites/Battle/rewardPieces", "Pieces");

                auto* claims = UiBuild::Node(e, p, ZV_FIELD(fields, cvgButton), kCentre, {0.f, kButtonY},
                                             {kPanelSize.x, kButtonSize.y});
                auto* claimGroup = claims->gameObject().AddComponent<engine::CanvasGroup>();
                claimGroup->SetAlpha(0.f);
                claimGroup->SetBlocksRaycasts(false);
                MakeButton(e, claims->gameObject(), ZV_FIELD(fields, btnClaimX2), "Sprites/UI/btnAds", {-kButtonX, 0.f},
                       "x2", kAdsCaptionOffset);
                MakeButton(e, claims->gameObject(), ZV_FIELD(fields, btnClaim), "Sprites/UI/btnGreen", {kButtonX, 0.f},
                       "Claim");

                // Same place and size as the claim group, which it replaces after paying; the two
                // are not in use together.
                auto* after = UiBuild::Node(e, p, ZV_FIELD(fields, goButtonStage), kCentre, {0.f, kButtonY},
                                            {kPanelSize.x, kButtonSize.y});
                MakeButton(e, after->gameObject(), ZV_FIELD(fields, btnHome), "Sprites/UI/btnBlue", {-kButtonX, 0.f},
                       "Home");
                MakeButton(e, after->gameObject(), ZV_FIELD(fields, btnNextStage), "Sprites/UI/btnGreen",
                       {kButtonX, 0.f}, "Next");
                after->gameObject().SetActive(false);

                auto* view = root.AddComponent<PopupWinView>();
                fields.Fill(*view);
                // Set by hand: the stars are a list built in the loop, and the stage label was
                // made under a plain name without a field entry.
                view->goStars = std::move(stars);
                view->_txtStage = engine::Ref<engine::Text>(stage);
            }};
}

}  // namespace Zorvale
