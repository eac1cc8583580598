// A scroll view: dragging moves the content rect inside the viewport (horizontally by default), the
// content is kept clamped to the viewport (a content narrower than the viewport sits at its left / top
// edge), and with inertia the content glides on after release, slowing by decelerationRate per second.
// Inertia is stepped by the frame's unscaled step, so scroll views still move while the game is paused.
// The viewport (its own rect unless set) clips the content through a RectMask it is given.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    RectTransform* Content() const { return content_.Get(); }
    void SetContent(RectTransform* content);
    // The explicit viewport, else this object's rect.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport);

    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool on) { vertical_ = on; }
    bool Inertia() const { return inertia_; }
    void SetInertia(bool on) { inertia_ = on; }
    float DecelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float r) { decelerationRate_ = r < 0.f ? 0.f : (r > 1.f ? 1.f : r); }

    Vec2 Velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    // Stops any glide; the content stays where it is.
    void StopMovement() { velocity_ = {}; }
    bool IsDragging() const { return dragging_; }

    // 0 with the content's left edge at the viewport's, 1 with the right edges together.
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float t);
    // Moves the content back inside the viewport (runs every frame and after every drag).
    void ClampContent();

    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    void EnsureMask();
    // Moves the content by a screen-pixel offset along the enabled axes.
    void MoveContent(Vec2 screenDelta);
    Vec2 ContentScreenPosition() const;

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = false;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    Vec2 velocity_{};
    bool dragging_ = false;
    Vec2 lastContentPosition_{};
    bool haveLastPosition_ = false;
};

}  // namespace engine
