// A screen-space canvas: the root of a UI tree drawn over the world. A root canvas covers the whole
// logical screen (the engine's, engine/render/Screen.h) and its transform is pinned to the screen's centre,
// which is the safe area's, so every UI object's world position is its pivot in screen pixels. A nested canvas lays out like any rect; with overrideSorting it
// draws and raycasts as its own canvas at its own sorting order.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"

namespace engine {

class Canvas : public Component {
public:
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool on) { overrideSorting_ = on; }

    // No enabled canvas on any ancestor.
    bool IsRootCanvas() const;
    // Draws and raycasts as its own unit: a root canvas, or a nested one with overrideSorting.
    bool IsSortingRoot() const { return overrideSorting_ || IsRootCanvas(); }
    // Puts a root canvas's transform at the screen centre (nested canvases are left alone).
    void PinToScreen();

protected:
    void Awake() override { PinToScreen(); }
    void OnEnable() override { PinToScreen(); }
    // A root canvas's rects keep their anchored positions in the new screen.
    void OnScreenChanged(const Screen& previous) override;

private:
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
};

}  // namespace engine
