// Slider value, fill and pointer input.
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Brings a requested value into the range and then, with whole numbers on, rounds it.
float Slider::Clamp(float v) const {
    // NaN would pass through std::clamp, and as it never equals itself, each later Apply would
    // count as a change.
    if (std::isnan(v)) v = min_;
    v = std::clamp(v, min_, max_);
    return wholeNumbers_ ? std::round(v) : v;
}

// The setters end here. The fill is refreshed even if the value stays, because a new range moves
// its position: value 1 is 0.5 in 0 to 2 but 0.25 in 0 to 4.
void Slider::Apply(float v, bool notify) {
    v = Clamp(v);
    bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    // Comes last, so a listener reads the new value and fill, and no member is touched after it
    // returns.
    if (changed && notify) onValueChanged_.Invoke(value_);
}

void Slider::SetValue(float v) { Apply(v, true); }
void Slider::SetValueWithoutNotify(float v) { Apply(v, false); }

void Slider::SetRange(float min, float max) {
    // std::clamp is undefined when its low bound is above its high one, so the order is settled
    // before Apply.
    if (min > max) {
        Log::Error("Slider '" + gameObject().Name() + "': minimum above maximum, swapped");
        std::swap(min, max);
    }
    min_ = min;
    max_ = max;
    Apply(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Apply(value_, true);
}

// A range of zero width gives 0 instead of dividing by zero.
float Slider::NormalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.f; }

void Slider::SetFillImage(Image* image) {
    fillImage_ = image;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    fillRect_ = rect;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    if (Image* img = fillImage_.Get()) img->SetFillAmount(t);
    if (RectTransform* rt = fillRect_.Get()) {
        Vec2 mn = rt->AnchorMin(), mx = rt->AnchorMax();
        if (mn.x != 0.f || mx.x != t) rt->SetAnchors({0.f, mn.y}, {t, mx.y});
    }
}

void Slider::SetFromPointer(float screenX) {
    // Checked on each event, so a drag stops changing the value once the slider or a group above
    // it turns interaction off.
    if (!interactable_ || !CanvasGroup::StateAt(gameObject()).interactable) return;
    RectTransform* area = nullptr;
    // The parent is measured because the fill's own width follows the value and would feed back
    // into the result.
    if (RectTransform* fill = fillRect_.Get())
        if (Transform* p = fill->transform().Parent()) area = p->gameObject().GetComponent<RectTransform>();
    if (!area) area = gameObject().GetComponent<RectTransform>();
    if (!area) return;
    Rect r = area->GetWorldRect();
    if (r.width <= 0.f) return;
    // With the area at x 100 and 200 wide, a pointer at 150 gives 0.25; one outside the area pins
    // to the nearer end.
    SetNormalizedValue(std::clamp((screenX - r.x) / r.width, 0.f, 1.f));
}

void Slider::OnPointerDown(const PointerEventData& data) { SetFromPointer(data.position.x); }
void Slider::OnDrag(const PointerEventData& data) { SetFromPointer(data.position.x); }

}  // namespace engine
