// The factories: each builds a value or function tween over a transform or a property and registers it.
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/FunctionTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenPath.h"
#include "engine/tween/ValueTween.h"

namespace engine {
namespace {

// Turns a request such as move, fade or shake into a tween registered with a TweenManager. The
// public factories pair a getter with a setter for one property; shared builders wrap the pair in
// a ValueTween or FunctionTween, bind it to its target and add it. Transform factories find the
// manager through the transform's own game object, while property, number and sequence factories
// need a current engine and return an empty handle without one. The start value is read when the
// tween begins, not when the factory is called.
TweenManager& ManagerOf(Transform& transform) { return transform.gameObject().engine().tweens(); }

// Logs under the caller's name before returning null, so a factory only has to test the pointer
// and leave.
TweenManager* CurrentManager(const char* what) {
    Engine* e = Engine::CurrentOrNull();
    if (!e) Log::Error(std::string("Tweens: ") + what + " with no engine running");
    return e ? &e->tweens() : nullptr;
}

// An empty rule leaves ValueTween with its plain end - start. The rule and the target are set
// before Add, because the tween is handed over to the manager there.
template <class T>
TweenHandle AddValue(TweenManager& manager, const TweenTarget& target, std::function<T()> getter,
                     std::function<void(T)> setter, T end, float duration,
                     typename ValueTween<T>::ChangeRule rule = nullptr) {
    auto tween = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration);
    if (rule) tween->SetChangeRule(std::move(rule));
    tween->Bind(target);
    return manager.Add(std::move(tween));
}

// A property reduced to two functions, so that one builder can serve world position, local
// position and local scale.
struct Access {
    std::function<Vec3()> get;
    std::function<void(Vec3)> set;
};

// The lambdas hold a bare pointer and do not keep the transform alive. Whoever uses the pair must
// bind the tween to the same transform, whose liveness record tells when its object is gone.
Access WorldPosition(Transform* tr) {
    return {[tr] { return tr->Position(); }, [tr](Vec3 p) { tr->SetPosition(p); }};
}
Access LocalPosition(Transform* tr) {
    return {[tr] { return tr->LocalPosition(); }, [tr](Vec3 p) { tr->SetLocalPosition(p); }};
}
Access LocalScale(Transform* tr) {
    return {[tr] { return tr->LocalScale(); }, [tr](Vec3 s) { tr->SetLocalScale(s); }};
}

// Axis 0 is x and every other value means y; z cannot be chosen here.
TweenHandle Axis(Transform& transform, Access access, int axis, float end, float duration) {
    auto get = access.get;
    auto set = access.set;
    std::function<float()> getter = [get, axis] {
        Vec3 v = get();
        return axis == 0 ? v.x : v.y;
    };
    // Reads the whole vector again on each write and replaces one component. With (1, 5, 0) and a
    // value of 3 it writes (3, 5, 0); if something else has moved y to 6 since, it writes (3, 6,
    // 0). A vector captured once would undo that move.
    std::function<void(float)> setter = [get, set, axis](float value) {
        Vec3 v = get();
        (axis == 0 ? v.x : v.y) = value;
        set(v);
    };
    return AddValue<float>(ManagerOf(transform), transform, getter, setter, end, duration);
}

// fmod keeps the sign of the difference and brings it inside one turn, then one correction folds
// it into [-180, 180]. From 350 to 10 the difference is -340, which becomes +20; from 10 to 350 it
// is 340, which becomes -20. A difference of exactly 180 or -180 stays as it is, and whole turns
// vanish: 0 to 720 gives 0.
float ShortestChange(float start, float end) {
    float d = std::fmod(end - start, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d < -180.f) d += 360.f;
    return d;
}

TweenHandle Rotate(Transform& transform, bool world, float endZ, float duration, RotateMode mode) {
    Transform* tr = &transform;
    std::function<float()> getter = [tr, world] { return world ? tr->EulerAngles().z : tr->LocalEulerAngles().z; };
    // x and y are read afresh in the same space as z and written back with it, so only z belongs
    // to this tween.
    std::function<void(float)> setter = [tr, world](float z) {
        Vec3 e = world ? tr->EulerAngles() : tr->LocalEulerAngles();
        e.z = z;
        if (world)
            tr->SetEulerAngles(e);
        else
            tr->SetLocalEulerAngles(e);
    };
    // The rule only counts for an absolute end; ValueTween skips it for a relative one. Under
    // Shortest, 350 to 10 passes 360 at half progress and the last step writes 10. Under the other
    // rule 0 to 720 really turns twice.
    ValueTween<float>::ChangeRule rule;
    if (mode == RotateMode::Shortest)
        rule = ShortestChange;
    else
        rule = [](float start, float end) { return end - start; };
    return AddValue<float>(ManagerOf(transform), transform, getter, setter, endZ, duration, rule);
}

// Tweens a private counter from zero to the given amount instead of the property itself. As the
// counter starts at zero, an absolute and a relative end give the same change.
TweenHandle Blendable(Transform& transform, Access access, Vec3 by, float duration) {
    auto get = access.get;
    auto set = access.set;
    std::function<Vec3()> counter = [] { return Vec3{}; };
    // Adds only what the counter gained since the previous write: for 10 units, progress 0.3 then
    // 0.5 adds 3 and then 2. If progress runs backwards the difference is negative and the move is
    // taken back. The closure's own last value makes this work, so each tween needs a setter of
    // its own.
    std::function<void(Vec3)> adder = [get, set, last = Vec3{}](Vec3 v) mutable {
        set(get() + (v - last));
        last = v;
    };
    return AddValue<Vec3>(ManagerOf(transform), transform, counter, adder, by, duration);
}

TweenHandle Jump(Transform& transform, Access access, Vec3 end, float height, int numJumps, float duration) {
    struct State {
        Vec3 from, to;
    };
    // Shared because begin fills it in and apply reads it on later steps, after this function has
    // returned.
    auto state = std::make_shared<State>();
    auto get = access.get;
    auto set = access.set;
    // Zero or negative counts become one hop.
    const float jumps = static_cast<float>(std::max(1, numJumps));
    auto begin = [state, get, end](bool relative) {
        state->from = get();
        state->to = relative ? state->from + end : end;
    };
    auto apply = [state, set, height, jumps](float p) {
        // Writes the end itself, since a + (b - a) * 1 can miss it by a rounding error.
        if (p == 1.f) {
            set(state->to);
            return;
        }
        Vec3 a = state->from, b = state->to;
        // The whole part of phase counts finished hops and sigma runs from 0 to 1 within the
        // current one. With two hops, p = 0.25 gives phase 0.5 and sigma 0.5, the top of the first
        // hop.
        float phase = p * jumps;
        float sigma = phase - std::floor(phase);
        Vec3 v = a + (b - a) * p;
        // Replaces the straight-line y. 4 * sigma * (1 - sigma) is a parabola that is 0 at both
        // ends of a hop and 1 in its middle, so the arc peaks at height. The climb from a.y to b.y
        // has an OutQuad curve of its own: at p = 0.25 it has covered 0.4375 of the rise.
        v.y = a.y + height * 4.f * sigma * (1.f - sigma) + (b.y - a.y) * engine::Ease(EaseType::OutQuad, p);
        set(v);
    };
    auto tween = std::make_shared<FunctionTween>(begin, apply, duration);
    tween->Bind(transform);
    return ManagerOf(transform).Add(std::move(tween));
}

// A path of offsets from the start read when the tween begins; the path itself is drawn then too.
TweenHandle OnPath(Transform& transform, Access access, std::function<TweenPath()> makePath, float duration,
                   bool snapping) {
    struct State {
        Vec3 start;
        TweenPath path;
    };
    auto state = std::make_shared<State>();
    auto get = access.get;
    auto set = access.set;
    // The relative flag is ignored, as the path already holds offsets from the start.
    auto begin = [state, get, makePath](bool) {
        state->start = get();
        state->path = makePath();
    };
    // Writes start plus offset rather than adding to the live value, so another change to the same
    // property is overwritten on the next step, unlike in Blendable.
    auto apply = [state, set, snapping](float t) {
        Vec3 v = state->start + state->path.Evaluate(t);
        // Rounds the sum and not the offset, so the result is on whole units even from a
        // fractional start: 2.4 + 0.4 is written as 3.
        if (snapping) v = {std::round(v.x), std::round(v.y), std::round(v.z)};
        set(v);
    };
    auto tween = std::make_shared<FunctionTween>(begin, apply, duration);
    tween->SetEase(EaseType::Linear);
    tween->Bind(transform);
    return ManagerOf(transform).Add(std::move(tween));
}

// Strength is a template parameter so that a float or a vector reaches TweenPath::Shake unchanged.
// The arguments are captured by value because the lambda runs after the factory has returned, and
// random numbers are drawn in the order tweens begin, not the order they are created.
template <class Strength>
std::function<TweenPath()> ShakeMaker(float duration, Strength strength, int vibrato, float randomness,
                                      bool fadeOut) {
    return [=] { return TweenPath::Shake(strength, duration, vibrato, randomness, fadeOut, Random::Global()); };
}

std::function<TweenPath()> PunchMaker(Vec3 punch, float duration, int vibrato, float elasticity) {
    return [=] { return TweenPath::Punch(punch, duration, vibrato, elasticity); };
}

// Must run before a getter or setter is wrapped in another lambda: the wrapper is never empty, so
// ValueTween's own null tests would not notice an empty function inside it.
template <class T>
bool CheckAccess(const std::function<T()>& getter, const std::function<void(T)>& setter, const char* what) {
    if (getter && setter) return true;
    Log::Error(std::string("Tweens: ") + what + " needs both a getter and a setter");
    return false;
}

}  // namespace

TweenHandle DoMove(Transform& transform, Vec3 end, float duration) {
    Access a = WorldPosition(&transform);
    return AddValue<Vec3>(ManagerOf(transform), transform, a.get, a.set, end, duration);
}
TweenHandle DoMoveX(Transform& transform, float endX, float duration) {
    return Axis(transform, WorldPosition(&transform), 0, endX, duration);
}
TweenHandle DoMoveY(Transform& transform, float endY, float duration) {
    return Axis(transform, WorldPosition(&transform), 1, endY, duration);
}
TweenHandle DoLocalMove(Transform& transform, Vec3 end, float duration) {
    Access a = LocalPosition(&transform);
    return AddValue<Vec3>(ManagerOf(transform), transform, a.get, a.set, end, duration);
}
TweenHandle DoLocalMoveX(Transform& transform, float endX, float duration) {
    return Axis(transform, LocalPosition(&transform), 0, endX, duration);
}
TweenHandle DoLocalMoveY(Transform& transform, float endY, float duration) {
    return Axis(transform, LocalPosition(&transform), 1, endY, duration);
}
TweenHandle DoScale(Transform& transform, Vec3 end, float duration) {
    Access a = LocalScale(&transform);
    return AddValue<Vec3>(ManagerOf(transform), transform, a.get, a.set, end, duration);
}
TweenHandle DoScale(Transform& transform, float end, float duration) {
    return DoScale(transform, Vec3{end, end, end}, duration);
}
TweenHandle DoRotate(Transform& transform, float endZ, float duration, RotateMode mode) {
    return Rotate(transform, true, endZ, duration, mode);
}
TweenHandle DoLocalRotate(Transform& transform, float endZ, float duration, RotateMode mode) {
    return Rotate(transform, false, endZ, duration, mode);
}

TweenHandle DoBlendableMoveBy(Transform& transform, Vec3 by, float duration) {
    return Blendable(transform, WorldPosition(&transform), by, duration);
}
TweenHandle DoBlendableLocalMoveBy(Transform& transform, Vec3 by, float duration) {
    return Blendable(transform, LocalPosition(&transform), by, duration);
}
TweenHandle DoBlendableScaleBy(Transform& transform, Vec3 by, float duration) {
    return Blendable(transform, LocalScale(&transform), by, duration);
}

TweenHandle DoJump(Transform& transform, Vec3 end, float height, int numJumps, float duration) {
    return Jump(transform, WorldPosition(&transform), end, height, numJumps, duration);
}
TweenHandle DoLocalJump(Transform& transform, Vec3 end, float height, int numJumps, float duration) {
    return Jump(transform, LocalPosition(&transform), end, height, numJumps, duration);
}

TweenHandle DoShakePosition(Transform& transform, float duration, float strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) {
    // The duration is used twice, by the path that lays out the shake and by the tween that plays
    // it.
    return OnPath(transform, WorldPosition(&transform), ShakeMaker(duration, strength, vibrato, randomness, fadeOut),
                  duration, snapping);
}
TweenHandle DoShakePosition(Transform& transform, float duration, Vec3 strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) {
    return OnPath(transform, WorldPosition(&transform), ShakeMaker(duration, strength, vibrato, randomness, fadeOut),
                  duration, snapping);
}
TweenHandle DoShakeScale(Transform& transform, float duration, float strength, int vibrato, float randomness,
                         bool fadeOut) {
    // Scale is never snapped: rounding would turn 1.3 into 1 and hide the shake.
    return OnPath(transform, LocalScale(&transform), ShakeMaker(duration, strength, vibrato, randomness, fadeOut),
                  duration, false);
}
TweenHandle DoShakeScale(Transform& transform, float duration, Vec3 strength, int vibrato, float randomness,
                         bool fadeOut) {
    return OnPath(transform, LocalScale(&transform), ShakeMaker(duration, strength, vibrato, randomness, fadeOut),
                  duration, false);
}
TweenHandle DoPunchPosition(Transform& transform, Vec3 punch, float duration, int vibrato, float elasticity) {
    return OnPath(transform, WorldPosition(&transform), PunchMaker(punch, duration, vibrato, elasticity), duration,
                  false);
}
TweenHandle DoPunchScale(Transform& transform, Vec3 punch, float duration, int vibrato, float elasticity) {
    return OnPath(transform, LocalScale(&transform), PunchMaker(punch, duration, vibrato, elasticity), duration,
                  false);
}

TweenHandle DoTo(const TweenTarget& target, std::function<float()> getter, std::function<void(float)> setter,
                 float end, float duration) {
    TweenManager* m = CurrentManager("DoTo");
    // The manager is tested first, so a call without an engine logs that one error only, and
    // nothing is moved from until both tests pass.
    if (!m || !CheckAccess(getter, setter, "DoTo")) return {};
    return AddValue<float>(*m, target, std::move(getter), std::move(setter), end, duration);
}
TweenHandle DoTo(const TweenTarget& target, std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                 Vec3 end, float duration) {
    TweenManager* m = CurrentManager("DoTo");
    if (!m || !CheckAccess(getter, setter, "DoTo")) return {};
    return AddValue<Vec3>(*m, target, std::move(getter), std::move(setter), end, duration);
}
TweenHandle DoTo(const TweenTarget& target, std::function<Color()> getter, std::function<void(Color)> setter,
                 Color end, float duration) {
    TweenManager* m = CurrentManager("DoTo");
    if (!m || !CheckAccess(getter, setter, "DoTo")) return {};
    return AddValue<Color>(*m, target, std::move(getter), std::move(setter), end, duration);
}

TweenHandle DoFade(const TweenTarget& target, std::function<Color()> getter, std::function<void(Color)> setter,
                   float endAlpha, float duration) {
    TweenManager* m = CurrentManager("DoFade");
    if (!m || !CheckAccess(getter, setter, "DoFade")) return {};
    std::function<float()> alpha = [getter] { return getter().a; };
    std::function<void(float)> setAlpha = [getter, setter](float a) {
        Color c = getter();  // the live colour: another tween may be changing its rgb
        c.a = a;
        setter(c);
    };
    return AddValue<float>(*m, target, alpha, setAlpha, endAlpha, duration);
}
TweenHandle DoFade(const TweenTarget& target, std::function<float()> getter, std::function<void(float)> setter,
                   float endAlpha, float duration) {
    TweenManager* m = CurrentManager("DoFade");
    if (!m || !CheckAccess(getter, setter, "DoFade")) return {};
    return AddValue<float>(*m, target, std::move(getter), std::move(setter), endAlpha, duration);
}
TweenHandle DoFillAmount(const TweenTarget& target, std::function<float()> getter,
                         std::function<void(float)> setter, float end, float duration) {
    TweenManager* m = CurrentManager("DoFillAmount");
    if (!m || !CheckAccess(getter, setter, "DoFillAmount")) return {};
    // Guards against eases that overshoot: a value of 1.1 on the way to 1 is written as 1.
    std::function<void(float)> clamped = [setter](float v) { setter(std::clamp(v, 0.f, 1.f)); };
    // Clamping the end as well keeps the timing right. From 0 to an unclamped 2, the fill would be
    // full at half progress and then stand still.
    return AddValue<float>(*m, target, std::move(getter), clamped, std::clamp(end, 0.f, 1.f), duration);
}

TweenHandle DoNumber(float from, float to, float duration, std::function<void(float)> onUpdate) {
    TweenManager* m = CurrentManager("DoNumber");
    if (!m) return {};
    if (!onUpdate) {
        Log::Error("Tweens: DoNumber needs an update callback");
        return {};
    }
    std::function<float()> start = [from] { return from; };
    // An unbound target always counts as alive and matches no other target, so whatever onUpdate
    // captures must outlive the tween unless the handle is given a target.
    return AddValue<float>(*m, TweenTarget{}, start, std::move(onUpdate), to, duration);
}

SequenceHandle CreateSequence() {
    TweenManager* m = CurrentManager("CreateSequence");
    return m ? m->CreateSequence() : SequenceHandle{};
}

SequenceHandle DelayedCall(float seconds, std::function<void()> fn, bool realtime) {
    // Tested before the sequence is created, so a bad call leaves no empty sequence with the
    // manager.
    if (!fn) {
        Log::Error("Tweens: DelayedCall needs a function");
        return {};
    }
    SequenceHandle seq = CreateSequence();
    // The interval comes first so that the callback lies at its end.
    seq.AppendInterval(seconds).AppendCallback(std::move(fn)).SetUpdate(realtime);
    return seq;
}

int DoKill(const Transform& transform, bool complete) {
    return transform.gameObject().engine().tweens().KillTarget(transform, complete);
}

int DoKill(const TweenTarget& target, bool complete) {
    // Having no engine is not logged here, unlike in the factories; the count is simply 0.
    Engine* e = Engine::CurrentOrNull();
    return e ? e->tweens().KillTarget(target, complete) : 0;
}

}  // namespace engine
