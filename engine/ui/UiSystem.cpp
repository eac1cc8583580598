// Pointer routing and canvas drawing.
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

bool Usable(const Component* c) { return c && c->IsAlive() && c->IsActiveAndEnabled(); }

// Tests the component's own enabled flag only; the tree walks that use it have already turned back
// at inactive objects.
Canvas* CanvasOn(const GameObject& go) {
    for (auto& c : go.Components())
        if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && canvas->IsAlive() && canvas->Enabled())
            return canvas;
    return nullptr;
}

template <class T>
T* EnabledOn(const GameObject& go) {
    for (auto& c : go.Components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->IsAlive() && t->Enabled()) return t;
    return nullptr;
}

// A nested canvas that draws as its own unit is skipped by the unit it sits in.
bool IsOtherUnit(const GameObject& go, const GameObject& unitRoot) {
    // The unit's own root is let through, otherwise a nested canvas with its own sorting would
    // skip itself and draw nothing.
    if (&go == &unitRoot) return false;
    Canvas* c = CanvasOn(go);
    return c && c->OverrideSorting();
}

template <class I>
bool HasHandler(const GameObject& go) {
    for (auto& c : go.Components())
        if (dynamic_cast<I*>(c.get()) && Usable(c.get())) return true;
    return false;
}

// The hit object or its nearest ancestor with a usable handler of that kind.
template <class I>
GameObject* FindHandler(GameObject* from) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->Parent())
        if (HasHandler<I>(t->gameObject())) return &t->gameObject();
    return nullptr;
}

// Calls every usable handler of that kind on the target; the target may die between calls.
template <class I, class Fn>
void Send(const Ref<GameObject>& target, Fn&& fn) {
    // The target and its component list are looked up again at each step, because a handler may
    // destroy the object or change its components.
    for (size_t i = 0;; ++i) {
        GameObject* go = target.Get();
        if (!go || go->IsPendingDestroy() || i >= go->Components().size()) return;
        Component* c = go->Components()[i].get();
        if (auto* h = dynamic_cast<I*>(c); h && Usable(c)) fn(*h);
    }
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    hookId_ = engine_.AddFrameHook(FramePhase::Pointer, [this] { Process(); });
}

// The hook's lambda holds this pointer, so it must be gone before the system is.
UiSystem::~UiSystem() { engine_.RemoveFrameHook(hookId_); }

// Walks parents before children and numbers the visited objects. An inactive object drops its
// whole subtree. An outermost canvas, or a nested one that overrides sorting, becomes a unit;
// another nested canvas adds none and is drawn within the unit around it.
void UiSystem::CollectFrom(GameObject& go, bool underCanvas) {
    if (!go.ActiveSelf() || go.IsPendingDestroy()) return;
    ++visit_;
    if (Canvas* c = CanvasOn(go)) {
        if (!underCanvas || c->OverrideSorting()) {
            if (!underCanvas) c->PinToScreen();
            units_.push_back({c, c->SortingOrder(), visit_});
        }
        underCanvas = true;
    }
    const auto& children = go.transform().Children();
    for (size_t i = 0; i < children.size(); ++i) CollectFrom(children[i]->gameObject(), underCanvas);
}

// Runs afresh before each draw and raycast, since units_ holds plain canvas pointers that are good
// only until the hierarchy changes.
void UiSystem::CollectUnits() {
    units_.clear();
    visit_ = 0;
    const auto& roots = engine_.Roots();
    for (size_t i = 0; i < roots.size(); ++i) CollectFrom(roots[i]->gameObject(), false);
    std::stable_sort(units_.begin(), units_.end(), [](const Unit& a, const Unit& b) {
        // Canvases visited in turn with orders 5, 0 and 5 come out as second, first, third.
        return a.order != b.order ? a.order < b.order : a.index < b.index;
    });
}

// Alpha multiplies on the way down: a group of 0.5 under 0.8 gives 0.4, or 0.5 if it ignores its
// parents. The object's own graphics are drawn before its children, which therefore cover them.
void UiSystem::DrawNode(Graphics& graphics, GameObject& go, float alpha, const GameObject& unitRoot) {
    if (!go.ActiveSelf() || IsOtherUnit(go, unitRoot)) return;
    if (CanvasGroup* g = EnabledOn<CanvasGroup>(go)) alpha = (g->IgnoreParentGroups() ? 1.f : alpha) * g->Alpha();
    RectMask* mask = EnabledOn<RectMask>(go);
    RectTransform* maskRect = mask ? go.GetComponent<RectTransform>() : nullptr;
    if (maskRect) graphics.PushClip(maskRect->GetWorldRect());
    const auto& comps = go.Components();
    for (size_t i = 0; i < comps.size(); ++i)
        if (auto* gr = dynamic_cast<Graphic*>(comps[i].get()); gr && Usable(gr)) gr->Draw(graphics, alpha);
    const auto& children = go.transform().Children();
    for (size_t i = 0; i < children.size(); ++i) DrawNode(graphics, children[i]->gameObject(), alpha, unitRoot);
    // Popped after the children so that the clip covers the whole subtree; each push needs its
    // pop, and the early return above comes before the push.
    if (maskRect) graphics.PopClip();
}

void UiSystem::Draw(Graphics& graphics) {
    CollectUnits();
    for (const Unit& u : units_) {
        GameObject& root = u.canvas->gameObject();
        Transform* parent = root.transform().Parent();
        // The walk starts at the unit's root, so groups above a nested canvas are taken in here.
        // The parent is asked, not the root, because DrawNode applies the root's own group.
        float alpha = parent ? CanvasGroup::StateAt(parent->gameObject()).alpha : 1.f;
        DrawNode(graphics, root, alpha, root);
    }
}

// Searches in the reverse of drawing order, so the first hit is the one seen on top: last child
// first, then the object's own graphics.
GameObject* UiSystem::RaycastNode(GameObject& go, Vec2 p, bool blocks, const GameObject& unitRoot) {
    if (!go.ActiveSelf() || go.IsPendingDestroy() || IsOtherUnit(go, unitRoot)) return nullptr;
    if (CanvasGroup* g = EnabledOn<CanvasGroup>(go))
        blocks = (g->IgnoreParentGroups() ? true : blocks) && g->BlocksRaycasts();
    // A point outside the mask rules out the whole subtree, just as the clip hides it.
    if (EnabledOn<RectMask>(go))
        if (RectTransform* rt = go.GetComponent<RectTransform>(); rt && !rt->GetWorldRect().Contains(p))
            return nullptr;
    const auto& children = go.transform().Children();
    for (size_t i = children.size(); i-- > 0;)
        if (GameObject* hit = RaycastNode(children[i]->gameObject(), p, blocks, unitRoot)) return hit;
    // Tested only after the children, because a group further down that ignores its parents can
    // turn blocking back on.
    if (!blocks) return nullptr;
    const auto& comps = go.Components();
    for (size_t i = comps.size(); i-- > 0;)
        if (auto* gr = dynamic_cast<Graphic*>(comps[i].get());
            gr && Usable(gr) && gr->RaycastTarget() && gr->HitTest(p))
            return &go;
    return nullptr;
}

// Goes from the last drawn unit back to the first. A hit that is not interactable is still
// returned, with the flag off, so it covers whatever lies beneath it.
UiSystem::Hit UiSystem::Raycast(Vec2 p) {
    CollectUnits();
    for (size_t u = units_.size(); u-- > 0;) {
        GameObject& root = units_[u].canvas->gameObject();
        Transform* parent = root.transform().Parent();
        bool blocks = parent ? CanvasGroup::StateAt(parent->gameObject()).blocksRaycasts : true;
        if (GameObject* hit = RaycastNode(root, p, blocks, root))
            return {hit, CanvasGroup::StateAt(*hit).interactable};
    }
    return {};
}

GameObject* UiSystem::RaycastTopmost(Vec2 screenPoint) { return Raycast(screenPoint).object; }

// Drops the state of the press but leaves overUi_ and the two positions alone.
void UiSystem::ResetPress() {
    tracking_ = false;
    pressOverUi_ = false;
    dragging_ = false;
    clickEligible_ = false;
    pressTarget_.Reset();
    clickTarget_.Reset();
    dragTarget_.Reset();
}

namespace {
PointerEventData MakeData(Vec2 pos, Vec2 delta, Vec2 press, const Ref<GameObject>& pressTarget,
                          const Ref<GameObject>& clickTarget, const Ref<GameObject>& dragTarget, bool dragging) {
    PointerEventData d;
    d.position = pos;
    d.delta = delta;
    d.pressPosition = press;
    // When nothing took the down, the click target is reported as the pressed object.
    d.pointerPress = pressTarget ? pressTarget.Get() : clickTarget.Get();
    d.pointerDrag = dragTarget.Get();
    d.dragging = dragging;
    return d;
}
}  // namespace

void UiSystem::Press(Vec2 p) {
    ResetPress();
    Hit hit = Raycast(p);
    tracking_ = true;
    pressOverUi_ = hit.object != nullptr;
    clickEligible_ = true;
    pressPosition_ = lastPosition_ = p;
    // A press on empty space or on a receiver with interaction off stays tracked but without
    // targets, so the later move and release send nothing.
    if (!hit.object || !hit.interactable) return;
    pressTarget_ = FindHandler<IPointerDownHandler>(hit.object);
    clickTarget_ = FindHandler<IPointerClickHandler>(hit.object);
    GameObject* drag = FindHandler<IDragHandler>(hit.object);
    // An object that handles only the start of a drag can still be the target when no drag handler
    // is found.
    if (!drag) drag = FindHandler<IBeginDragHandler>(hit.object);
    dragTarget_ = drag;
    PointerEventData d = MakeData(p, {}, p, pressTarget_, clickTarget_, dragTarget_, false);
    d.pointerCurrentRaycast = hit.object;
    // Sent last, when the press state is complete, because the handler may run code that reads or
    // resets it.
    Send<IPointerDownHandler>(pressTarget_, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
}

void UiSystem::Move(Vec2 p, Vec2 delta) {
    lastPosition_ = p;
    // Once lost, the click does not come back: moving 12 away and returning to the start gives
    // none.
    if (Vec2::Distance(p, pressPosition_) > kClickSlop) clickEligible_ = false;
    if (!dragTarget_) return;
    PointerEventData d = MakeData(p, delta, pressPosition_, pressTarget_, clickTarget_, dragTarget_, true);
    // A drag starts with any movement, while a click survives up to kClickSlop, so a move of 3 can
    // bring both a click and an end drag.
    if (!dragging_) {
        dragging_ = true;
        Send<IBeginDragHandler>(dragTarget_, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    }
    Send<IDragHandler>(dragTarget_, [&](IDragHandler& h) { h.OnDrag(d); });
}

// Sends up, then click, then end drag, all from one data record made before the state is cleared.
void UiSystem::Release(Vec2 p, bool allowClick) {
    PointerEventData d = MakeData(p, {}, pressPosition_, pressTarget_, clickTarget_, dragTarget_, dragging_);
    // Copies: the handlers below may start a new press through scripts, which resets the members.
    Ref<GameObject> press = pressTarget_, click = clickTarget_, drag = dragTarget_;
    bool wasDragging = dragging_, eligible = clickEligible_ && allowClick;
    // Cleared before any handler runs, so handlers see no press in progress and one they start is
    // not wiped afterwards.
    ResetPress();
    Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    if (eligible && click) {
        // Cast again after the up handlers, which may have moved, hidden or destroyed what was
        // under the pointer.
        Hit now = Raycast(p);
        if (now.object && now.interactable && FindHandler<IPointerClickHandler>(now.object) == click.Get()) {
            d.pointerCurrentRaycast = now.object;
            Send<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
        }
    }
    if (wasDragging) Send<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
}

// Turns the frame's pointer state into press, move and release, in that order.
void UiSystem::Process() {
    const PointerState& ptr = engine_.pointer();
    const Vec2 p = ptr.position;
    if (ptr.pressedThisFrame) {
        // The old press ends at its last known position and without a click, since the current
        // position belongs to the new press.
        if (tracking_) Release(lastPosition_, false);  // a release we never saw
        Press(p);
    } else if (tracking_) {
        Vec2 delta = p - lastPosition_;
        // A pointer held still sends no drag events.
        if (delta.x != 0.f || delta.y != 0.f) Move(p, delta);
    }
    // Not part of the chain above, so a press and release within one frame still make a full tap.
    // If the pointer is up but no release was reported, the press ends without a click.
    if (tracking_ && (ptr.releasedThisFrame || !ptr.isDown)) Release(p, ptr.releasedThisFrame);
    // Done after the events, so the result reflects changes the handlers made.
    overUi_ = Raycast(p).object != nullptr;
}

}  // namespace engine
