// The layout rect of a UI object: anchors in the parent's rect, a pivot, an anchored position and a size
// delta, as screen-space UI layouts are usually written.
//
// How it relates to the Transform: the Transform stays the truth for position. A UI object's world
// position is its pivot in screen pixels (the root canvas sits at the screen centre), and its local
// position is the pivot's offset from the parent's pivot. The anchored position is derived: the local
// position minus the anchor reference point (the anchors' point in the parent rect, between the anchors
// by the pivot when they are apart). So position tweens, SetPosition(screen point) and SetAnchoredPosition
// all move the same thing. Changing anchors, pivot or size keeps this object's anchored position and the
// anchored positions of every rect below it, so children stay attached to their anchors.
// Sizes are in the parent's local units; the transform's scale (and rotation, as a bounding box) applies
// on top when the world rect is taken. A parent without a RectTransform counts as an empty rect at its
// origin; a root object without a canvas is laid out in the screen rect with its origin bottom-left.
// A root canvas is the whole logical screen (the engine's), centred on the safe area; when the screen
// changes shape its children keep their anchored positions (FollowScreen), so a row anchored to the top
// edge stays on the top edge and one anchored to the centre stays on the safe area's centre.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "engine/render/Rect.h"
#include "engine/render/Screen.h"

namespace engine {

class GameObject;
class Transform;

class RectTransform : public Component {
public:
    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);

    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);

    // Everything at once: anchors, pivot, then the anchored position and size delta.
    void Set(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta);
    // Anchors at the parent's corners, no size delta and no offset: fills the parent.
    void Stretch();

    // The rect's size in local units (before this object's scale).
    Vec2 Size() const;
    // The rect in local units, relative to the pivot.
    Rect LocalRect() const;
    // Screen pixels: the bounding box of the transformed rect.
    Rect GetWorldRect() const;
    // The pivot in screen pixels (the transform's world position).
    Vec2 ScreenPosition() const;
    void SetScreenPosition(Vec2 screen);

    // The object's RectTransform, added if it has none.
    static RectTransform* Ensure(GameObject& object);
    // The rect an object's children are laid out in, in the object's local units: its RectTransform's
    // local rect, the screen for a root canvas, or an empty rect.
    static Rect ChildSpaceOf(const GameObject& object);
    // A root canvas's child space for that screen: the screen, centred on the canvas's origin.
    static Rect RootCanvasSpace(const Screen& screen);
    // Keeps the anchored positions of a root canvas's rects as the screen changes from `previous` to the
    // engine's current one.
    static void FollowScreen(GameObject& rootCanvas, const Screen& previous);

private:
    Rect ParentSpace() const;
    Rect PlainLocalRect() const;  // LocalRect for an object known not to be a root canvas
    Vec2 AnchorReference(const Rect& parentSpace) const;
    Vec2 SizeIn(const Rect& parentSpace) const;
    // Runs a change of anchors, pivot or size while keeping anchored positions here and below.
    template <class Fn>
    void Relayout(Fn&& change);
    static void KeepChildren(GameObject& object, const Rect& oldSpace, const Rect& newSpace);
    bool IsRootCanvasObject() const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100.f, 100.f};
};

}  // namespace engine
