// Hierarchy links and the 2D world conversions (scale, then rotation about z, then translation).
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Converts points, angles and scales between local and world space by recursing through the parent
// links, and edits those links. World values are computed on demand from the local ones, so a
// moved parent needs no update of its children. A transform's place is held twice, in parent_ and
// in the list its siblings share, and SetParent changes both together.
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;

// Positive degrees turn counter-clockwise with y up: (1, 0) by 90 becomes about (0, 1).
Vec3 RotateZ(Vec3 p, float degrees) {
    if (degrees == 0.f) return p;
    float r = degrees * kDegToRad;
    float c = std::cos(r), s = std::sin(r);
    return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}

}  // namespace

// With scale 2, rotation 90 and position (5, 0), local (1, 0) becomes (2, 0), then (0, 2), then
// (5, 2), which the parent converts further.
Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 p = Vec3::Scale(local, localScale_);
    p = RotateZ(p, localEuler_.z) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    // Ancestors are undone first, from the root down, then this transform's own steps in reverse
    // order.
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = RotateZ(p - localPosition_, -localEuler_.z);
    // An axis scaled to about zero cannot be undone; it gives 0 instead of infinity or NaN.
    auto safe = [](float v, float s) { return std::fabs(s) > 1e-12f ? v / s : 0.f; };
    return {safe(p.x, localScale_.x), safe(p.y, localScale_.y), safe(p.z, localScale_.z)};
}

Vec3 Transform::Position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vec3 world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

Vec3 Transform::EulerAngles() const { return parent_ ? parent_->EulerAngles() + localEuler_ : localEuler_; }

void Transform::SetEulerAngles(Vec3 world) {
    SetLocalEulerAngles(parent_ ? world - parent_->EulerAngles() : world);
}

Vec3 Transform::LossyScale() const {
    return parent_ ? Vec3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

std::vector<Transform*>& Transform::SiblingList() {
    return parent_ ? parent_->children_ : owner_->engine().roots_;
}

int Transform::GetSiblingIndex() const {
    auto& list = const_cast<Transform*>(this)->SiblingList();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // The index counts the list without this transform. With three siblings SetAsLastSibling
    // passes 3, which is clamped to 2 and appends.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    ++version_;
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList().size())); }

void Transform::DetachFromParent() {
    // The list is chosen by parent_, so it must be fetched before parent_ is cleared.
    auto& list = SiblingList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    parent_ = nullptr;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf also holds for the transform itself. A cycle here would make every walk up the
    // parents endless.
    if (parent && parent->IsChildOf(this)) {
        Log::Error("Cannot parent '" + owner_->Name() + "' under its own child");
        return;
    }
    bool wasActive = owner_->ActiveInHierarchy();
    // The world values depend on the old parent, so they are read before the links change.
    Vec3 worldPos = Position();
    Vec3 worldRot = EulerAngles();
    Vec3 worldScale = LossyScale();
    DetachFromParent();
    parent_ = parent;
    SiblingList().push_back(this);
    if (worldPositionStays) {
        // These setters convert through parent_, so they need the new link in place.
        SetPosition(worldPos);
        SetEulerAngles(worldRot);
        // A world scale of 2 under a parent of scale 4 gives a local scale of 0.5.
        Vec3 ps = parent ? parent->LossyScale() : Vec3::One();
        auto safe = [](float v, float s) { return std::fabs(s) > 1e-12f ? v / s : 0.f; };
        SetLocalScale({safe(worldScale.x, ps.x), safe(worldScale.y, ps.y), safe(worldScale.z, ps.z)});
    }
    ++version_;
    bool nowActive = owner_->ActiveInHierarchy();
    if (wasActive != nowActive) owner_->engine().PropagateActive(*owner_, nowActive, true);
}

Transform* Transform::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->owner_->Name() != head) continue;
        if (slash == std::string_view::npos) return c;
        // A failed branch does not end the search: with two children named "a", "a/b" also tries
        // the second.
        if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

}  // namespace engine
