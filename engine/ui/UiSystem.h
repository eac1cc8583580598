// Routes the one pointer to UI handlers and draws the screen-space canvases.
//
// Each frame (in the engine's Pointer phase) it finds the topmost raycast receiver under the pointer:
// canvases by sorting order (ties in hierarchy order; a nested canvas with overrideSorting is its own
// unit), within a canvas later children on top of earlier ones and children on top of their parent.
// A receiver is an enabled Graphic with raycastTarget whose rect holds the point, outside any subtree a
// canvas group stops from blocking raycasts, and inside every RectMask above it. A handler is found on the
// receiver or its nearest ancestor that has one. Events:
//   down        on press, to the down handler;
//   begin drag  on the first frame the held pointer moves, then drag once per frame it moves, to the
//               drag handler found at the press; end drag on release;
//   up          on release, to the object that took the down;
//   click       on release, when the pointer has never gone more than kClickSlop from the press and the
//               click handler under the pointer is the one found at the press.
// A receiver inside a canvas group with interactable off takes the tap (it does not fall through) but no
// event is delivered. Handlers may destroy objects or change the hierarchy while they run; targets are
// held by weak handles and checked before each call.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Canvas;
class Engine;
class GameObject;
class Graphics;

class UiSystem {
public:
    static constexpr float kClickSlop = 10.f;

    // Installs the pointer hook. Destroy the system before its engine.
    explicit UiSystem(Engine& engine);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // Every active canvas, lowest sorting order first.
    void Draw(Graphics& graphics);
    // The topmost receiver at a screen point, or nullptr.
    GameObject* RaycastTopmost(Vec2 screenPoint);
    // Whether this frame's pointer is over a receiver, or a press that began over one is still held;
    // touch input for the world should ignore the pointer then.
    bool IsPointerOverUi() const { return overUi_ || (tracking_ && pressOverUi_); }
    // Whether a press is being tracked (held since it went down).
    bool IsPressing() const { return tracking_; }

private:
    struct Unit {
        Canvas* canvas;
        int order;
        uint32_t index;  // hierarchy order, breaking ties
    };
    struct Hit {
        GameObject* object = nullptr;
        bool interactable = false;
    };

    void Process();
    void CollectUnits();
    void CollectFrom(GameObject& go, bool underCanvas);
    void DrawNode(Graphics& graphics, GameObject& go, float alpha, const GameObject& unitRoot);
    GameObject* RaycastNode(GameObject& go, Vec2 p, bool blocks, const GameObject& unitRoot);
    Hit Raycast(Vec2 p);

    void Press(Vec2 p);
    void Move(Vec2 p, Vec2 delta);
    void Release(Vec2 p, bool allowClick);
    void ResetPress();

    Engine& engine_;
    int hookId_ = 0;
    std::vector<Unit> units_;
    uint32_t visit_ = 0;

    bool tracking_ = false;
    bool pressOverUi_ = false;
    bool overUi_ = false;
    bool dragging_ = false;
    bool clickEligible_ = false;
    Vec2 pressPosition_{};
    Vec2 lastPosition_{};
    Ref<GameObject> pressTarget_;  // took the down (and gets the up)
    Ref<GameObject> clickTarget_;
    Ref<GameObject> dragTarget_;
};

}  // namespace engine
