// Anchor and pivot maths, and keeping anchored positions through layout changes.
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// With no current engine, a default-constructed Screen stands in, so layout queries still give a
// rect.
Screen CurrentScreen() {
    const Engine* e = Engine::CurrentOrNull();
    return e ? e->screen() : Screen();
}

// Both rects have the screen's size but different origins: CanvasSpace is centred on the canvas's
// own origin for laying out children, ScreenSpace is in screen pixels.
Rect CanvasSpace() { return RectTransform::RootCanvasSpace(CurrentScreen()); }
Rect ScreenSpace() { return CurrentScreen().Bounds(); }

// The first live, enabled Canvas decides. Canvas::IsRootCanvas looks only at ancestors, so the
// object's own canvas has to be checked for enabled here; with it disabled the object is laid out
// as a plain rect.
bool IsRootCanvas(const GameObject& go) {
    for (auto& c : go.Components())
        if (auto* canvas = dynamic_cast<const Canvas*>(c.get()); canvas && canvas->IsAlive() && canvas->Enabled())
            return canvas->IsRootCanvas();
    return false;
}

RectTransform* RectOf(const GameObject& go) {
    for (auto& c : go.Components())
        if (auto* rt = dynamic_cast<RectTransform*>(c.get()); rt && rt->IsAlive()) return rt;
    return nullptr;
}

}  // namespace

Rect RectTransform::RootCanvasSpace(const Screen& screen) {
    const Vec2 s = screen.Size();
    return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
}

// Call this once the engine already holds the new screen: the new space is read from it, and if it
// still equals the old one nothing moves.
void RectTransform::FollowScreen(GameObject& rootCanvas, const Screen& previous) {
    KeepChildren(rootCanvas, RootCanvasSpace(previous), RootCanvasSpace(CurrentScreen()));
}

bool RectTransform::IsRootCanvasObject() const { return IsRootCanvas(gameObject()); }

Rect RectTransform::ChildSpaceOf(const GameObject& object) {
    // One pass over the components: this runs for every level of every rect query.
    const Canvas* canvas = nullptr;
    const RectTransform* rect = nullptr;
    for (auto& c : object.Components()) {
        Component* p = c.get();
        if (!p->IsAlive()) continue;
        if (!canvas)
            if (auto* cv = dynamic_cast<const Canvas*>(p); cv && cv->Enabled()) canvas = cv;
        if (!rect) rect = dynamic_cast<const RectTransform*>(p);
    }
    // The canvas is tested before the rect because a root canvas's stored anchors and size do not
    // decide its space.
    if (canvas && canvas->IsRootCanvas()) return CanvasSpace();
    return rect ? rect->PlainLocalRect() : Rect{};
}

Rect RectTransform::PlainLocalRect() const {
    // ParentSpace calls ChildSpaceOf on the parent, which comes back here, so a query climbs until
    // a root canvas, a parent without a rect or the top of the tree.
    Vec2 s = SizeIn(ParentSpace());
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Rect RectTransform::ParentSpace() const {
    Transform* parent = transform().Parent();
    return parent ? ChildSpaceOf(parent->gameObject()) : ScreenSpace();
}

Vec2 RectTransform::SizeIn(const Rect& ps) const {
    // With the anchors together the delta is the size itself; apart, it is added to their span. A
    // parent 400 wide with anchors 0.25 and 0.75 and a delta of 10 gives 210.
    return {ps.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
            ps.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

Vec2 RectTransform::AnchorReference(const Rect& ps) const {
    // For a space from -200 to 200, anchors 0.25 and 0.75 fall at -100 and 100, and a pivot of
    // 0.25 puts the reference at -50.
    float minX = ps.x + ps.width * anchorMin_.x, maxX = ps.x + ps.width * anchorMax_.x;
    float minY = ps.y + ps.height * anchorMin_.y, maxY = ps.y + ps.height * anchorMax_.y;
    return {minX + (maxX - minX) * pivot_.x, minY + (maxY - minY) * pivot_.y};
}

Vec2 RectTransform::Size() const {
    if (IsRootCanvasObject()) return CurrentScreen().Size();
    return SizeIn(ParentSpace());
}

Rect RectTransform::LocalRect() const { return IsRootCanvasObject() ? CanvasSpace() : PlainLocalRect(); }

Rect RectTransform::GetWorldRect() const {
    if (IsRootCanvasObject()) return ScreenSpace();
    Rect l = PlainLocalRect();
    const Transform& t = transform();
    // Rotation or a negative scale can make any corner the extreme one, so all four are taken: a
    // 100 by 40 rect turned 90 degrees gives a box 40 by 100.
    Vec3 corners[4] = {t.TransformPoint({l.x, l.y, 0.f}), t.TransformPoint({l.xMax(), l.y, 0.f}),
                       t.TransformPoint({l.x, l.yMax(), 0.f}), t.TransformPoint({l.xMax(), l.yMax(), 0.f})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (auto& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 RectTransform::ScreenPosition() const { return transform().Position().xy(); }

void RectTransform::SetScreenPosition(Vec2 screen) {
    float z = transform().Position().z;
    transform().SetPosition({screen.x, screen.y, z});
}

Vec2 RectTransform::AnchoredPosition() const {
    return transform().LocalPosition().xy() - AnchorReference(ParentSpace());
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    Vec2 local = AnchorReference(ParentSpace()) + p;
    Vec3 old = transform().LocalPosition();
    transform().SetLocalPosition({local.x, local.y, old.z});
}

void RectTransform::KeepChildren(GameObject& object, const Rect& oldSpace, const Rect& newSpace) {
    // Ends the recursion: a child whose own rect stays the same leaves everything below it in
    // place.
    if (oldSpace == newSpace) return;
    for (Transform* child : object.transform().Children()) {
        RectTransform* rt = RectOf(child->gameObject());
        // The space such a child gives its own children does not depend on this one, so its
        // subtree can be skipped.
        if (!rt) continue;
        // Moving the local position by as much as the reference moved keeps their difference. If a
        // centred parent grows from 400 to 600 wide, a child anchored at its right edge goes from
        // reference 200 to 300 and shifts by 100.
        Vec2 shift = rt->AnchorReference(newSpace) - rt->AnchorReference(oldSpace);
        if (shift.x != 0.f || shift.y != 0.f) {
            Vec3 p = child->LocalPosition();
            child->SetLocalPosition({p.x + shift.x, p.y + shift.y, p.z});
        }
        // Both rects are worked out from the spaces passed in, since the old layout can no longer
        // be queried from the tree.
        Vec2 oldSize = rt->SizeIn(oldSpace), newSize = rt->SizeIn(newSpace);
        Rect oldChild{-rt->pivot_.x * oldSize.x, -rt->pivot_.y * oldSize.y, oldSize.x, oldSize.y};
        Rect newChild{-rt->pivot_.x * newSize.x, -rt->pivot_.y * newSize.y, newSize.x, newSize.y};
        KeepChildren(child->gameObject(), oldChild, newChild);
    }
}

template <class Fn>
void RectTransform::Relayout(Fn&& change) {
    if (IsRootCanvasObject()) {
        change();  // the screen decides a root canvas's rect; the values are only stored
        return;
    }
    // The anchored position is not stored, so it and the old rect must be measured before the
    // change runs. The parent's space does not depend on these values and serves both sides.
    Rect ps = ParentSpace();
    Vec2 anchored = transform().LocalPosition().xy() - AnchorReference(ps);
    Rect oldLocal = PlainLocalRect();
    change();
    Vec2 local = AnchorReference(ps) + anchored;
    Vec3 old = transform().LocalPosition();
    if (local.x != old.x || local.y != old.y) transform().SetLocalPosition({local.x, local.y, old.z});
    KeepChildren(gameObject(), oldLocal, PlainLocalRect());
}

void RectTransform::SetAnchorMin(Vec2 v) {
    Relayout([&] { anchorMin_ = v; });
}
void RectTransform::SetAnchorMax(Vec2 v) {
    Relayout([&] { anchorMax_ = v; });
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    // One Relayout for both anchors walks the subtree once.
    Relayout([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}
void RectTransform::SetPivot(Vec2 v) {
    // With the anchors together the transform stays put and the rect moves around it: at width
    // 100, going from pivot 0.5 to 0 moves the left edge from -50 to 0, and the children follow.
    Relayout([&] { pivot_ = v; });
}
void RectTransform::SetSizeDelta(Vec2 v) {
    Relayout([&] { sizeDelta_ = v; });
}

void RectTransform::Set(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta) {
    Relayout([&] {
        anchorMin_ = anchorMin;
        anchorMax_ = anchorMax;
        pivot_ = pivot;
        sizeDelta_ = sizeDelta;
    });
    // This must come last, because the reference point depends on the new anchors and pivot;
    // Relayout has just kept the old anchored position, which this replaces.
    SetAnchoredPosition(anchoredPosition);
}

void RectTransform::Stretch() { Set({0.f, 0.f}, {1.f, 1.f}, pivot_, {0.f, 0.f}, {0.f, 0.f}); }

RectTransform* RectTransform::Ensure(GameObject& object) {
    if (RectTransform* rt = RectOf(object)) return rt;
    return object.AddComponent<RectTransform>();
}

}  // namespace engine
