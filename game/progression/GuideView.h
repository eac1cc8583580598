// The first-session guide's picture: a pointing hand and a hint bubble on a canvas of their own that
// draws above every popup and takes no taps. The bubble is placed where it covers nothing it talks about
// (the hand, the hand's target and whatever the caller asks to keep clear) and stays inside the screen or
// the popup it points into. It is a scene object: it goes with the scene it was made in, and the guide
// controller makes a new one in the next scene when it still has something to show.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/render/Rect.h"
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
    // A target at least this high gets the upright hand, hanging below it (its wrist may leave the screen
    // at the bottom edge, as a real hand would); a lower one the turned hand, from above.
    static constexpr float kUprightFrom = 100.f;
    // A bubble searched for a free place moves in steps this fine.
    static constexpr float kPlaceStep = 8.f;

    // Where the bubble may go, besides away from the hand.
    struct Placement {
        // False: a bubble alone (a rule of the game), near the point it is about.
        bool hand = true;
        // Screen rects the bubble must not cover: what the hint talks about.
        std::vector<engine::Rect> keepClear;
        // The bubble stays inside this rect (a popup's frame); the screen when none.
        std::optional<engine::Rect> within;
        // Look below the target first (over the board's lower rows, which fill last); otherwise above a
        // target in the lower half and below one in the upper half.
        bool preferBelow = false;
    };

    engine::Ref<engine::GameObject> goPointer;
    engine::Ref<engine::RectTransform> guideHand;
    engine::Ref<engine::RectTransform> imgHand;
    engine::Ref<engine::RectTransform> guideHint;
    engine::Ref<engine::Text> txtGuideHint;
    // Empty marks at the hand's targets, for scripts that follow the guide by name (`tap-if guideTap`,
    // `drag-if guideDragFrom guideDragTo`): each is active only while the hand shows that gesture.
    engine::Ref<engine::RectTransform> guideTap;
    engine::Ref<engine::RectTransform> guideDragFrom;
    engine::Ref<engine::RectTransform> guideDragTo;

    // A root "Guide" canvas in the current scene, hidden until the first Show.
    static GuideView* Create(engine::Engine& e);

    // Points at a screen point (a tap), or slides from `at` to `dragTo` (a drag), with the hint near it;
    // without the hand the bubble alone sits near `at`. Called every frame with the targets' current
    // places, so the hand follows a target that moves.
    void Show(engine::Vec2 at, std::optional<engine::Vec2> dragTo, const std::string& hint,
              const Placement& placement);
    void Hide();
    bool IsShown() const;
    // The hand comes from above (pointing down) because its target is too near the bottom edge.
    bool IsFlipped() const { return flipped_; }
    // Where the fingertip is now (screen pixels).
    engine::Vec2 FingertipPosition() const;
    // The hand shows (a tap or a drag), not the bubble alone.
    bool IsHandShown() const;
    // The screen the hand may sweep while it points at `at` (and slides to `dragTo`), its dip included.
    static engine::Rect HandSweep(engine::Vec2 at, std::optional<engine::Vec2> dragTo, bool flipped);
    // The bubble's place: centred as near `target` as it can be, inside `bounds`, covering none of
    // `avoid`; when nothing is free, the place that covers least.
    static engine::Rect PlaceBubble(engine::Vec2 target, engine::Vec2 size, const engine::Rect& bounds,
                                    const std::vector<engine::Rect>& avoid, std::optional<engine::Rect> hand,
                                    bool preferBelow = false);

protected:
    void Update() override;

private:
    void PlaceHint(engine::Vec2 target, const Placement& placement);
    void PlaceMarks(bool hand);
    // Puts the picture at its share of the dip (0 at the target, 1 at the far end).
    void ApplyBob();

    engine::Vec2 at_{};
    std::optional<engine::Vec2> dragTo_;
    float slideTime_ = 0.f;
    bool flipped_ = false;
    float bob_ = 0.f;
};

}  // namespace Zorvale
