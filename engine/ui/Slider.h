// A value between min and max shown by a fill: a filled Image's fill amount, or a fill rect whose right
// anchor follows the value (its left anchor at 0). With interactable on, pressing or dragging on the
// slider sets the value from the pointer's x across the fill area (the fill rect's parent, else the
// slider's own rect).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Image;
class RectTransform;

class Slider : public Component, public IPointerDownHandler, public IDragHandler {
public:
    float Value() const { return value_; }
    // Clamped (and rounded with wholeNumbers); listeners hear real changes only.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    // A reversed range is swapped, with an error logged; the value is re-clamped.
    void SetRange(float min, float max);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);
    float NormalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(min_ + (max_ - min_) * t); }

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }

    void SetFillImage(Image* image);
    void SetFillRect(RectTransform* rect);
    Image* FillImage() const { return fillImage_.Get(); }
    RectTransform* FillRect() const { return fillRect_.Get(); }

    UiEvent<float>& onValueChanged() { return onValueChanged_; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

private:
    float Clamp(float v) const;
    void Apply(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(float screenX);

    float value_ = 0.f;
    float min_ = 0.f;
    float max_ = 1.f;
    bool wholeNumbers_ = false;
    bool interactable_ = true;
    Ref<Image> fillImage_;
    Ref<RectTransform> fillRect_;
    UiEvent<float> onValueChanged_;
};

}  // namespace engine
