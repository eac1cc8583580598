// Procedural state curves and their playback on the visual child.
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Plays one named state at a time on a separate visual object. Update advances the clock, the
// state's curve turns the elapsed share of its length into a Pose, and Apply combines that pose
// with the stored rest transform. Each write starts from the rest values, so poses never
// accumulate, but a change made to the visual from outside is overwritten by the next Apply.
constexpr float kTau = 2.f * std::numbers::pi_v<float>;
constexpr float kPi = std::numbers::pi_v<float>;

// CurrentStateName returns a reference, so its empty answer needs storage that outlives the call.
const std::string& EmptyName() {
    static const std::string empty;
    return empty;
}

}  // namespace

Animator::Animator() {
    // Idle goes in first because current_ starts at index 0 and default_ at the same name.
    states_.push_back({"Idle", 1.f, true, Combine({Bob(0.08f), Breathe(0.04f)})});
    states_.push_back({"Attack", 0.6f, false, Lunge(0.9f)});
    states_.push_back({"Roll", 0.5f, false, Spin(1.f, 0.5f)});
}

Animator::Curve Animator::Bob(float height, float cycles) {
    return [height, cycles](float phase) {
        Pose p;
        // Runs from 0 up to height and back, never below rest: for height 0.08 and one cycle,
        // phase 0.25 gives 0.04 and phase 0.5 gives 0.08.
        p.offset.y = height * 0.5f * (1.f - std::cos(kTau * cycles * phase));
        return p;
    };
}

Animator::Curve Animator::Breathe(float amount, float cycles) {
    // Taller while narrower and back, so the silhouette keeps its area.
    return [amount, cycles](float phase) {
        Pose p;
        float s = amount * std::sin(kTau * cycles * phase);
        // With amount 0.04 the peak at phase 0.25 is 0.96 wide and 1.04 tall, an area of about
        // 0.998.
        p.scale = {1.f - s, 1.f + s, 1.f};
        return p;
    };
}

Animator::Curve Animator::Lunge(float distance, float crouch) {
    // First quarter: squat down; then forward and back on a half sine while springing up.
    return [distance, crouch](float phase) {
        Pose p;
        constexpr float kCrouchEnd = 0.25f;
        if (phase < kCrouchEnd) {
            // Eases from 0 to 1 over the first quarter, so a crouch of 0.15 ends 1.15 wide and
            // 0.85 tall.
            float c = std::sin(0.5f * kPi * phase / kCrouchEnd);
            p.scale = {1.f + crouch * c, 1.f - crouch * c, 1.f};
        } else {
            float t = (phase - kCrouchEnd) / (1.f - kCrouchEnd);
            // Starts at 1 to join the crouch without a jump and reaches 0 at t = 1/3, which is
            // phase 0.5. The forward move peaks later, at phase 0.625.
            float recover = 1.f - std::min(1.f, t * 3.f);
            p.scale = {1.f + crouch * recover, 1.f - crouch * recover, 1.f};
            p.offset.x = distance * std::sin(kPi * t);
        }
        return p;
    };
}

Animator::Curve Animator::Spin(float turns, float hopHeight) {
    return [turns, hopHeight](float phase) {
        Pose p;
        p.rotation = -360.f * turns * phase;  // clockwise, like a rolling die
        p.offset.y = hopHeight * std::sin(kPi * phase);
        return p;
    };
}

Animator::Curve Animator::Combine(std::vector<Curve> curves) {
    return [curves = std::move(curves)](float phase) {
        Pose out;
        for (const Curve& c : curves) {
            // Calling an empty std::function would throw, so unset curves are skipped.
            if (!c) continue;
            Pose p = c(phase);
            out.offset += p.offset;
            out.scale = Vec3::Scale(out.scale, p.scale);
            out.rotation += p.rotation;
        }
        return out;
    };
}

bool Animator::AddState(State state) {
    if (state.name.empty()) {
        Log::Error("Animator state without a name refused");
        return false;
    }
    // Written as a negation so that NaN is refused too; NormalizedTime and the loop wrap both
    // divide by the length.
    if (!(state.length > 0.f)) {
        Log::Error("Animator state \"" + state.name + "\" needs a positive length, got " +
                   std::to_string(state.length));
        return false;
    }
    for (State& s : states_)
        if (s.name == state.name) {
            // Replacing in place keeps every index valid. If this is the current state, it goes on
            // from the same elapsed time with the new curve and length.
            s = std::move(state);
            return true;
        }
    states_.push_back(std::move(state));
    return true;
}

bool Animator::HasState(std::string_view name) const {
    return std::any_of(states_.begin(), states_.end(), [&](const State& s) { return s.name == name; });
}

bool Animator::Play(std::string_view name) {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) {
            current_ = i;
            elapsed_ = 0.f;
            // Shows the first pose at once instead of leaving the old one until the next Update.
            Apply();
            return true;
        }
    Log::Error("Animator has no state \"" + std::string(name) + "\"");
    return false;
}

bool Animator::SetDefaultState(std::string_view name) {
    if (!HasState(name)) {
        Log::Error("Animator has no state \"" + std::string(name) + "\" to make the default");
        return false;
    }
    default_ = std::string(name);
    return true;
}

const Animator::State* Animator::Current() const {
    return current_ < states_.size() ? &states_[current_] : nullptr;
}

const std::string& Animator::CurrentStateName() const {
    const State* s = Current();
    return s ? s->name : EmptyName();
}

float Animator::CurrentStateLength() const {
    const State* s = Current();
    return s ? s->length : 0.f;
}

bool Animator::CurrentStateLoops() const {
    const State* s = Current();
    return s && s->loop;
}

float Animator::NormalizedTime() const {
    const State* s = Current();
    // The clamp covers a negative speed, which drives elapsed_ below 0, and a current state
    // replaced by a shorter one.
    return s ? std::clamp(elapsed_ / s->length, 0.f, 1.f) : 0.f;
}

Animator::Pose Animator::CurrentPose() const {
    const State* s = Current();
    if (!s || !s->curve) return {};
    return s->curve(NormalizedTime());
}

void Animator::SetVisual(GameObject* visual) {
    if (visual == &gameObject()) {
        // Animating the owner itself would fight its tweens; the visual must be a separate object.
        Log::Error("Animator on \"" + gameObject().Name() + "\" cannot use its own object as the visual");
        return;
    }
    // The old visual must be put back before CaptureRest overwrites the rest values. This also
    // keeps a half-played pose from being captured as rest when the same visual is set again.
    if (GameObject* old = visual_.Get()) {
        old->transform().SetLocalPosition(restPosition_);
        old->transform().SetLocalScale(restScale_);
        old->transform().SetLocalEulerAngles(restEuler_);
    }
    visual_ = visual;
    CaptureRest();
    Apply();
}

void Animator::CaptureRest() {
    if (GameObject* v = visual_.Get()) {
        restPosition_ = v->transform().LocalPosition();
        restScale_ = v->transform().LocalScale();
        restEuler_ = v->transform().LocalEulerAngles();
    }
}

void Animator::Awake() {
    // A visual set before Awake wins over the child lookup.
    if (!visual_) {
        if (Transform* child = transform().Find(kVisualChildName)) {
            visual_ = &child->gameObject();
            CaptureRest();
        }
    }
}

void Animator::Update() {
    const State* s = Current();
    if (!s) return;
    elapsed_ += engine().time().deltaTime * speed_;
    if (elapsed_ >= s->length) {
        if (s->loop) {
            // Carries the overshoot into the next round: 1.02 s in a 1 s loop continues at 0.02 s,
            // so the rhythm does not drift.
            elapsed_ = std::fmod(elapsed_, s->length);
        } else if (s->name != default_ && HasState(default_)) {
            // Play has already reset the clock and applied the pose, hence the return; the
            // overshoot is dropped here.
            Play(default_);
            return;
        } else {
            // A non-looping default state has nothing to return to, so it holds its final pose.
            elapsed_ = s->length;
        }
    }
    Apply();
}

void Animator::Apply() {
    GameObject* v = visual_.Get();
    if (!v) return;
    Pose p = CurrentPose();
    v->transform().SetLocalPosition(restPosition_ + p.offset);
    v->transform().SetLocalScale(Vec3::Scale(restScale_, p.scale));
    v->transform().SetLocalEulerAngles({restEuler_.x, restEuler_.y, restEuler_.z + p.rotation});
}

// Puts the visual back at rest but keeps current_ and elapsed_, so the next Update resumes the
// state where it stopped.
void Animator::OnDisable() {
    if (GameObject* v = visual_.Get()) {
        v->transform().SetLocalPosition(restPosition_);
        v->transform().SetLocalScale(restScale_);
        v->transform().SetLocalEulerAngles(restEuler_);
    }
}

}  // namespace engine
