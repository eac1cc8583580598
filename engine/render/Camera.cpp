// Orthographic projection about the camera's world position; the camera does not rotate the view.
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

bool Usable(const Camera* c) { return c && c->IsMain() && c->IsActiveAndEnabled(); }

Camera* FindIn(GameObject& go) {
    Camera* found = nullptr;
    go.VisitSubtree(false, [&](GameObject& node) {
        for (Camera* c : node.GetComponents<Camera>())
            if (Usable(c)) {
                found = c;
                return false;
            }
        return true;
    });
    return found;
}

// Without a running engine this falls back to a default Screen, so the projection methods below
// still return values.
Screen CurrentScreen() {
    const Engine* e = Engine::CurrentOrNull();
    return e ? e->screen() : Screen();
}

}  // namespace

Camera* Camera::Main() {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return nullptr;
    // Searches on each call and keeps no pointer, so a camera disabled or unmarked since the last
    // call is skipped here.
    for (Transform* root : e->Roots())
        if (Camera* c = FindIn(root->gameObject())) return c;
    return nullptr;
}

void Camera::SetOrthographicSize(float halfHeight) {
    // Written as a negated comparison so that NaN is refused along with zero and negatives;
    // PixelsPerUnit divides by this value.
    if (!(halfHeight > 0.f)) {
        Log::Error("Camera orthographic size must be positive, got " + std::to_string(halfHeight));
        return;
    }
    orthographicSize_ = halfHeight;
}

float Camera::Aspect() const {
    const Screen s = CurrentScreen();
    return s.Width() / s.Height();
}

// Uses the fixed safe height, not the current screen's, so resizing never changes the scale;
// halving the size from 10 to 5 doubles 64 px per unit to 128.
float Camera::PixelsPerUnit() const { return Screen::kSafeHeight / (2.f * orthographicSize_); }

Vec2 Camera::ScreenSize() const { return CurrentScreen().Size(); }

Vec2 Camera::WorldViewSize() const { return CurrentScreen().Size() / PixelsPerUnit(); }

// At 64 px per unit, a point 2 units right of the camera lands 128 px right of the safe centre.
Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 cam = transform().Position();
    float ppu = PixelsPerUnit();
    return {Screen::kSafeCentre.x + (world.x - cam.x) * ppu, Screen::kSafeCentre.y + (world.y - cam.y) * ppu,
            world.z - cam.z};
}

// Inverts WorldToScreenPoint only while the camera's position and size stay unchanged between the
// two calls.
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec3 cam = transform().Position();
    float ppu = PixelsPerUnit();
    return {cam.x + (screen.x - Screen::kSafeCentre.x) / ppu, cam.y + (screen.y - Screen::kSafeCentre.y) / ppu,
            cam.z + screen.z};
}

}  // namespace engine
