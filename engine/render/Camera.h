// The orthographic camera: maps world units to logical screen pixels (origin bottom-left, y up). It looks
// at the safe area's centre, and its size is the safe area's half-height (engine/render/Screen.h): with
// the default 10 units one unit is 64 px at every shape, and a taller or wider screen sees more world.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

namespace engine {

class Camera : public Component {
public:
    static constexpr float kDefaultOrthographicSize = 10.f;

    // The main camera of the current engine: the first active, enabled camera marked main, in
    // hierarchy order. nullptr when there is none.
    static Camera* Main();

    float OrthographicSize() const { return orthographicSize_; }
    // Half the safe area's height in world units; a non-positive size is refused (logged) and ignored.
    void SetOrthographicSize(float halfHeight);
    bool IsMain() const { return main_; }
    void SetMain(bool main) { main_ = main; }
    Color BackgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }

    float Aspect() const;          // width / height of the screen
    float PixelsPerUnit() const;   // screen pixels per world unit
    Vec2 ScreenSize() const;       // the logical screen (the engine's)

    // x, y in screen pixels from the bottom-left; z is the point's distance in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // z of the screen point is the distance in front of the camera the world point is placed at.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // The visible world rectangle's size in units: the whole screen's.
    Vec2 WorldViewSize() const;

private:
    float orthographicSize_ = kDefaultOrthographicSize;
    bool main_ = true;
    Color background_ = Color::FromRGBA8(0x6E, 0xC6, 0xFF);
};

}  // namespace engine
