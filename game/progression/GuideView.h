// The first-session guide's picture: a pointing hand and a one-line hint bubble on a canvas of their own
// that draws above every popup and takes no taps. It is a scene object: it goes with the scene it was made
// in, and the guide controller makes a new one in the next scene when it still has something to show.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
class Engine;
}

namespace Zorvale {

class GuideView : public engine::Component {
public:
    static constexpr const char* kObjectName = "Guide";
    // Above every popup (they sort from 0 up, one order per type).
    static constexpr int kCanvasOrder = 100;
    // The tap: the hand dips away from its target and back.
    static constexpr float kBobPixels = 18.f;
    static constexpr float kBobSeconds = 0.45f;
    // The drag: the hand slides from the first point to the second, rests, and starts again.
    static constexpr float kSlideSeconds = 1.1f;
    static constexpr float kRestSeconds = 0.5f;
    // The bubble keeps this far from the hand's target and from the screen's edges.
    static constexpr float kHintGap = 150.f;
    static constexpr float kScreenMargin = 16.f;

    engine::Ref<engine::GameObject> goPointer;
    engine::Ref<engine::RectTransform> guideHand;
    engine::Ref<engine::RectTransform> imgHand;
    engine::Ref<engine::RectTransform> guideHint;
    engine::Ref<engine::Text> txtGuideHint;

    // A root "Guide" canvas in the current scene, hidden until the first Show.
    static GuideView* Create(engine::Engine& e);

    // Points at a screen point (a tap), or slides from `at` to `dragTo` (a drag), with the hint over it.
    // Called every frame with the targets' current places, so the hand follows a target that moves.
    void Show(engine::Vec2 at, std::optional<engine::Vec2> dragTo, const std::string& hint);
    void Hide();
    bool IsShown() const;
    // The hand comes from above (pointing down) because its target is too near the bottom edge.
    bool IsFlipped() const { return flipped_; }
    // Where the fingertip is now (screen pixels).
    engine::Vec2 FingertipPosition() const;

protected:
    void Update() override;

private:
    void PlaceHint(engine::Vec2 target);
    // Puts the picture at its share of the dip (0 at the target, 1 at the far end).
    void ApplyBob();

    engine::Vec2 at_{};
    std::optional<engine::Vec2> dragTo_;
    float slideTime_ = 0.f;
    bool flipped_ = false;
    float bob_ = 0.f;
};

}  // namespace Zorvale
