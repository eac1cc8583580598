// The flying die, its ticking and its template.
#include "game/battle/DiceView.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "framework/Singleton.h"
#include "game/shell/AudioManager.h"
#include "game/shell/UiBuild.h"

namespace Zorvale {

namespace {

// Plays the whole life of one die on screen. Set stores the face and the three points and has to
// run before OnViewInit, which places the die at the start and launches RunAnimation. That routine
// takes its pace from the length of the animator's roll state, with PlaySound ticking beside it.
// After a hold, a tween sequence moves the die to its end point, and its completion raises
// isComplete, which releases the routine to destroy the object.
constexpr engine::Vec2 kDiceSize{96.f, 96.f};
constexpr float kRollTurns = 2.f;

}  // namespace

void DiceView::Set(int dice, engine::Vec3 startPos, engine::Vec3 middlePos, engine::Vec3 endPos) {
    _dice = dice;
    _startPos = startPos;
    _middlePos = middlePos;
    _endPos = endPos;
}

void DiceView::OnViewInit() {
    AddDataKeyListen<engine::Image>("imgDiceResult-sprite", imgDiceResult.Get(),
                                    [this](engine::Image& image, const KLOFramework::MVC::EventBase&) {
                                        // Faces count from 1 while sprDices counts from 0, so face
                                        // 4 reads index 3. Any other number is logged and the
                                        // image keeps its sprite.
                                        if (_dice < 1 || _dice > static_cast<int>(sprDices.size())) {
                                            engine::Log::Error("Dice face " + std::to_string(_dice) +
                                                               " has no sprite");
                                            return;
                                        }
                                        image.SetSprite(sprDices[static_cast<size_t>(_dice - 1)]);
                                    });
    // Scale zero hides the die at its start point until RunAnimation grows it to 1.
    transform().SetLocalScale(engine::Vec3::Zero());
    transform().SetPosition(_startPos);
    StartRoutine(RunAnimation());
}

engine::Routine DiceView::RunAnimation() {
    float d = 0.f;
    // The state has to be playing before its length is read, because d sets every later time but
    // the hold and the shrink. Without an animator d stays 0, and the die still goes through all
    // its steps and removes itself.
    if (engine::Animator* animator = animDice.Get()) {
        animator->Play(kRollState);
        d = animator->CurrentStateLength();
    } else {
        engine::Log::Error("DiceView \"" + gameObject().Name() + "\" has no animator");
    }
    engine::Transform& t = transform();
    engine::DoScale(t, 1.f, d * 0.5f).SetEase(engine::EaseType::OutBack);
    engine::DoJump(t, _middlePos, kJumpPower, 1, d * 0.5f).SetEase(engine::EaseType::OutBack);
    StartRoutine(PlaySound(d));
    // With the template's 0.8 s roll, the flight and the growth end at 0.4 s, the tumble at 0.8 s
    // and this wait at 1.3 s, which leaves the face still for 0.5 s.
    co_await engine::WaitForSeconds(d + kHoldSeconds);

    engine::Ref<DiceView> self(this);
    // Appended tweens run one after the other: a hop of about 0.27 s for a 0.8 s roll, then the
    // 0.2 s shrink, and only then isComplete.
    engine::CreateSequence()
        .Append(engine::DoJump(t, _endPos, kJumpPower, 1, d / 3.f).SetEase(engine::EaseType::OutSine))
        .Append(engine::DoScale(t, kShrinkScale, kShrinkSeconds)
                    .SetEase(engine::EaseType::InBack)
                    .OnComplete([self] {
                        if (DiceView* view = self.Get()) view->isComplete = true;
                    }))
        .SetTarget(engine::TweenTarget(t));
    // Waiters look once per frame, before the tweens: the die stays for the frame after it arrived, so
    // every one of them sees it complete.
    co_await engine::WaitUntil([this] { return isComplete; });
    engine().Destroy(&gameObject());
}

engine::Routine DiceView::PlaySound(float duration) {
    for (int i = 0; i < kTicks; ++i) {
        if (AudioManager* audio = KLOFramework::Singleton<AudioManager>::instance()) audio->PlayEffect(AudioType::Tick);
        // Dividing by kTicks + 1 keeps the ticks inside the roll: for 0.8 s they come about 0.073
        // s apart, the tenth at about 0.65 s.
        co_await engine::WaitForSeconds(duration / (kTicks + 1));
    }
}

engine::Template DiceView::BuildTemplate() {
    return {"Dice", [](engine::GameObject& root) {
                engine::Engine& e = root.engine();
                engine::RectTransform::Ensure(root)->SetSizeDelta(kDiceSize);
                // The tumble turns the face; the view's own transform flies and scales.
                auto* visual = UiBuild::Fill(e, root, std::string(engine::Animator::kVisualChildName));
                auto* face = UiBuild::Image(visual->gameObject(), "");
                face->SetRaycastTarget(false);
                auto* animator = root.AddComponent<engine::Animator>();
                animator->AddState({"Idle", 1.f, true, nullptr});
                animator->AddState({DiceView::kRollState, DiceView::kRollSeconds, false,
                                    engine::Animator::Spin(kRollTurns)});
                auto* view = root.AddComponent<DiceView>();
                view->imgDiceResult = engine::Ref<engine::Image>(face);
                view->animDice = engine::Ref<engine::Animator>(animator);
                // Pushed in ascending order, so that face n lands at index n - 1, as the listener
                // in OnViewInit expects.
                for (int n = 1; n <= 6; ++n) view->sprDices.push_back("Sprites/UI/Dice" + std::to_string(n));
            }};
}

}  // namespace Zorvale
