// The tween factories game code calls: transform moves, scales, rotations, jumps, shakes, punches,
// generic properties, numbers, sequences and delayed calls. Each registers with the engine's manager,
// starts on the next tween step and returns a handle for chaining, e.g.
//   engine::DoMove(transform, {1, 2, 0}, 0.5f).SetEase(EaseType::OutBack).OnComplete(...);
#pragma once

#include <functional>

#include "engine/core/Color.h"
#include "engine/core/Transform.h"
#include "engine/core/Vec3.h"
#include "engine/tween/RotateMode.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenTarget.h"

namespace engine {

// Transform tweens: the target is the transform; they die with its game object. Single tweens ease
// out-quad unless told otherwise. SetRelative makes the end value a change ("by") from the start.
TweenHandle DoMove(Transform& transform, Vec3 end, float duration);
TweenHandle DoMoveX(Transform& transform, float endX, float duration);  // other axes stay live
TweenHandle DoMoveY(Transform& transform, float endY, float duration);
TweenHandle DoLocalMove(Transform& transform, Vec3 end, float duration);
TweenHandle DoLocalMoveX(Transform& transform, float endX, float duration);
TweenHandle DoLocalMoveY(Transform& transform, float endY, float duration);
TweenHandle DoScale(Transform& transform, Vec3 end, float duration);  // local scale
TweenHandle DoScale(Transform& transform, float end, float duration);  // (end, end, end)
// The z angle in degrees; Shortest wraps the change to at most 180 degrees. A relative rotation turns by
// exactly the given amount.
TweenHandle DoRotate(Transform& transform, float endZ, float duration, RotateMode mode = RotateMode::Shortest);
TweenHandle DoLocalRotate(Transform& transform, float endZ, float duration,
                          RotateMode mode = RotateMode::Shortest);

// Blendable: each adds the change of its own 0 -> by counter since its last step, so several on one
// transform add up, and killing one leaves the part it moved.
TweenHandle DoBlendableMoveBy(Transform& transform, Vec3 by, float duration);
TweenHandle DoBlendableLocalMoveBy(Transform& transform, Vec3 by, float duration);
TweenHandle DoBlendableScaleBy(Transform& transform, Vec3 by, float duration);

// height: the peak of each hop above the straight line; the whole jump eases out-quad unless told.
TweenHandle DoJump(Transform& transform, Vec3 end, float height, int numJumps, float duration);
TweenHandle DoLocalJump(Transform& transform, Vec3 end, float height, int numJumps, float duration);

// Shakes and punches end exactly on their start. Their shape is in their segments, so the tween's own
// ease defaults to linear. A float strength shakes in the xy plane; a vector clamps each axis.
TweenHandle DoShakePosition(Transform& transform, float duration, float strength, int vibrato = 10,
                            float randomness = 90.f, bool snapping = false, bool fadeOut = true);
TweenHandle DoShakePosition(Transform& transform, float duration, Vec3 strength, int vibrato = 10,
                            float randomness = 90.f, bool snapping = false, bool fadeOut = true);
TweenHandle DoShakeScale(Transform& transform, float duration, float strength, int vibrato = 10,
                         float randomness = 90.f, bool fadeOut = true);
TweenHandle DoShakeScale(Transform& transform, float duration, Vec3 strength, int vibrato = 10,
                         float randomness = 90.f, bool fadeOut = true);
TweenHandle DoPunchPosition(Transform& transform, Vec3 punch, float duration, int vibrato = 10,
                            float elasticity = 1.f);
TweenHandle DoPunchScale(Transform& transform, Vec3 punch, float duration, int vibrato = 10,
                         float elasticity = 1.f);

// A generic property through a getter and a setter, bound to the object that owns it (an image, a text,
// a canvas group, a slider): the tween dies with it and kill-by-target finds it. Colours go per component.
TweenHandle DoTo(const TweenTarget& target, std::function<float()> getter, std::function<void(float)> setter,
                 float end, float duration);
TweenHandle DoTo(const TweenTarget& target, std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                 Vec3 end, float duration);
TweenHandle DoTo(const TweenTarget& target, std::function<Color()> getter, std::function<void(Color)> setter,
                 Color end, float duration);
// Alpha only: every step reads the live colour and replaces its alpha.
TweenHandle DoFade(const TweenTarget& target, std::function<Color()> getter, std::function<void(Color)> setter,
                   float endAlpha, float duration);
// An alpha kept as a number (a canvas group).
TweenHandle DoFade(const TweenTarget& target, std::function<float()> getter, std::function<void(float)> setter,
                   float endAlpha, float duration);
// A fill amount: the end and every value written are clamped to [0, 1].
TweenHandle DoFillAmount(const TweenTarget& target, std::function<float()> getter,
                         std::function<void(float)> setter, float end, float duration);

// A number from -> to; onUpdate gets the value on every step. Unbound: SetTarget ties it to an object.
TweenHandle DoNumber(float from, float to, float duration, std::function<void(float)> onUpdate);

// An empty sequence on the current engine's manager.
SequenceHandle CreateSequence();
// A one-interval sequence whose callback fires at its end; real time (the time scale ignored) unless told.
SequenceHandle DelayedCall(float seconds, std::function<void()> fn, bool realtime = true);

// Kill-by-target helpers on the engine's manager; they return how many tweens were stopped.
int DoKill(const Transform& transform, bool complete = false);
int DoKill(const TweenTarget& target, bool complete = false);

}  // namespace engine
