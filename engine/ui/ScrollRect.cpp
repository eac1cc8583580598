// Scroll view dragging, clamping and inertia.
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// Slides the content under the viewport in screen pixels. Drag events move it directly, while
// Update measures the speed of that movement and, after release, keeps it gliding with a decaying
// velocity. MoveContent drops movement on locked axes, and ClampContent pulls the content back to
// the viewport's edges and stops the glide there.
constexpr float kStopSpeed = 1.f;  // px/s below which a glide ends
}

void ScrollRect::SetContent(RectTransform* content) {
    content_ = content;
    velocity_ = {};
    // The last position belonged to the old content; measuring from it would give a false speed.
    haveLastPosition_ = false;
    ClampContent();
}

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = viewport_.Get()) return v;
    return gameObject().GetComponent<RectTransform>();
}

void ScrollRect::SetViewport(RectTransform* viewport) {
    viewport_ = viewport;
    EnsureMask();
    ClampContent();
}

void ScrollRect::EnsureMask() {
    RectTransform* v = Viewport();
    if (v && !v->gameObject().GetComponent<RectMask>()) v->gameObject().AddComponent<RectMask>();
}

void ScrollRect::Awake() { EnsureMask(); }

void ScrollRect::OnDisable() {
    // A drag cut short this way does not resume: OnDrag ignores movement until the next
    // OnBeginDrag.
    dragging_ = false;
    velocity_ = {};
}

Vec2 ScrollRect::ContentScreenPosition() const {
    RectTransform* c = content_.Get();
    return c ? c->transform().Position().xy() : Vec2{};
}

void ScrollRect::MoveContent(Vec2 d) {
    RectTransform* c = content_.Get();
    if (!c) return;
    if (!horizontal_) d.x = 0.f;
    if (!vertical_) d.y = 0.f;
    if (d.x == 0.f && d.y == 0.f) return;
    Vec3 p = c->transform().Position();
    c->transform().SetPosition({p.x + d.x, p.y + d.y, p.z});
}

void ScrollRect::ClampContent() {
    RectTransform* c = content_.Get();
    RectTransform* v = Viewport();
    if (!c || !v || c == v) return;
    Rect cr = c->GetWorldRect(), vr = v->GetWorldRect();
    Vec2 fix{};
    if (horizontal_) {
        // Content no wider than the viewport is pinned to its left edge. Wider content may not
        // leave a gap: with the viewport at 0..300 and content at -600..200, it moves right by
        // 100.
        if (cr.width <= vr.width)
            fix.x = vr.x - cr.x;
        else if (cr.x > vr.x)
            fix.x = vr.x - cr.x;
        else if (cr.xMax() < vr.xMax())
            fix.x = vr.xMax() - cr.xMax();
    }
    if (vertical_) {
        // Vertically the top edge is the resting side, so short content sits at the top.
        if (cr.height <= vr.height)
            fix.y = vr.yMax() - cr.yMax();
        else if (cr.yMax() < vr.yMax())
            fix.y = vr.yMax() - cr.yMax();
        else if (cr.y > vr.y)
            fix.y = vr.y - cr.y;
    }
    // Rounding leftovers are ignored, so they neither move the content nor stop a glide.
    if (std::fabs(fix.x) < 1e-4f && std::fabs(fix.y) < 1e-4f) return;
    MoveContent(fix);
    // A glide that hits an edge stops on that axis.
    if (fix.x != 0.f) velocity_.x = 0.f;
    if (fix.y != 0.f) velocity_.y = 0.f;
}

float ScrollRect::HorizontalNormalizedPosition() const {
    RectTransform* c = content_.Get();
    RectTransform* v = Viewport();
    if (!c || !v) return 0.f;
    Rect cr = c->GetWorldRect(), vr = v->GetWorldRect();
    // The distance the content can travel: 800 wide in a 300 viewport gives 500, and a left edge
    // 250 outside the viewport reads as 0.5.
    float range = cr.width - vr.width;
    return range > 0.f ? std::clamp((vr.x - cr.x) / range, 0.f, 1.f) : 0.f;
}

void ScrollRect::SetHorizontalNormalizedPosition(float t) {
    RectTransform* c = content_.Get();
    RectTransform* v = Viewport();
    if (!c || !v) return;
    Rect cr = c->GetWorldRect(), vr = v->GetWorldRect();
    float range = cr.width - vr.width;
    if (range <= 0.f) return;
    float targetX = vr.x - std::clamp(t, 0.f, 1.f) * range;
    bool wasH = horizontal_;
    // Unlocked for this one move, as MoveContent would otherwise drop x on a view that does not
    // scroll sideways.
    horizontal_ = true;
    MoveContent({targetX - cr.x, 0.f});
    horizontal_ = wasH;
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {
    dragging_ = true;
    velocity_ = {};
    // A fresh baseline, so the first speed sample leaves out movement from before the drag.
    lastContentPosition_ = ContentScreenPosition();
    haveLastPosition_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    if (!dragging_) return;
    MoveContent(data.delta);
    ClampContent();
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    dragging_ = false;
    if (!inertia_) velocity_ = {};
}

void ScrollRect::Update() {
    if (!content_) return;
    const float dt = engine().time().unscaledDeltaTime;
    Vec2 pos = ContentScreenPosition();
    if (dragging_) {
        // Track the drag's speed, easing toward the latest frame's so a held finger bleeds it off.
        if (dt > 0.f && haveLastPosition_) {
            Vec2 now = (pos - lastContentPosition_) / dt;
            // The weight grows with frame time: 0.02 s takes a fifth of the new speed, 0.1 s or
            // more takes all of it.
            velocity_ = Vec2::Lerp(velocity_, now, std::min(dt * 10.f, 1.f));
        }
    } else if (inertia_ && dt > 0.f && (velocity_.x != 0.f || velocity_.y != 0.f)) {
        // Raising the rate to dt makes the decay independent of frame rate: rate 0.25 halves the
        // speed over 0.5 s, in one step or in two.
        velocity_ = velocity_ * std::pow(decelerationRate_, dt);
        if (std::fabs(velocity_.x) < kStopSpeed) velocity_.x = 0.f;
        if (std::fabs(velocity_.y) < kStopSpeed) velocity_.y = 0.f;
        MoveContent(velocity_ * dt);
    }
    // Runs on idle frames too, so content or a viewport that changed size is brought back into
    // range.
    ClampContent();
    // Read after clamping, so the correction is not counted as drag speed next frame.
    lastContentPosition_ = ContentScreenPosition();
    haveLastPosition_ = true;
}

}  // namespace engine
