// Named procedural animation states played on a child "visual" object, so the owner's own transform
// stays free for tweens and game code. A non-looping state returns to the default state when it ends.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec3.h"

namespace engine {

class GameObject;
class Transform;

class Animator : public Component {
public:
    // An offset from the visual's rest pose: added position, multiplied scale, added z rotation (degrees).
    struct Pose {
        Vec3 offset{};
        Vec3 scale{1.f, 1.f, 1.f};
        float rotation = 0.f;
    };
    // Pose at a phase in [0, 1] of the state's length.
    using Curve = std::function<Pose(float phase)>;
    struct State {
        std::string name;
        float length = 1.f;  // seconds
        bool loop = true;
        Curve curve;
    };

    static constexpr std::string_view kVisualChildName = "visual";

    // Starts with "Idle" (1 s loop: bob and breathe), "Attack" (0.6 s: crouch, lunge forward and back)
    // and "Roll" (0.5 s: a hop with one spin); Idle is the default and plays first.
    Animator();

    // Adds or replaces a state by name. A state without a name or with a non-positive length is logged
    // and refused.
    bool AddState(State state);
    bool HasState(std::string_view name) const;
    // Restarts the state from its beginning. An unknown name is logged and the current state goes on.
    bool Play(std::string_view name);
    const std::string& CurrentStateName() const;
    float CurrentStateLength() const;
    bool CurrentStateLoops() const;
    float NormalizedTime() const;  // 0..1 through the current state
    const std::string& DefaultStateName() const { return default_; }
    bool SetDefaultState(std::string_view name);
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    // The object whose local transform the animator moves. Found at Awake as the direct child named
    // "visual" when not set; without one the animator runs its states but moves nothing.
    void SetVisual(GameObject* visual);
    GameObject* Visual() const { return visual_.Get(); }
    Pose CurrentPose() const;

    // Building blocks for state curves.
    static Curve Bob(float height, float cycles = 1.f);
    static Curve Breathe(float amount, float cycles = 1.f);
    static Curve Lunge(float distance, float crouch = 0.15f);
    static Curve Spin(float turns, float hopHeight = 0.f);
    static Curve Combine(std::vector<Curve> curves);

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    const State* Current() const;
    void Apply();
    void CaptureRest();

    std::vector<State> states_;
    size_t current_ = 0;
    float elapsed_ = 0.f;
    float speed_ = 1.f;
    std::string default_ = "Idle";
    Ref<GameObject> visual_;
    Vec3 restPosition_{};
    Vec3 restScale_{1.f, 1.f, 1.f};
    Vec3 restEuler_{};
};

}  // namespace engine
