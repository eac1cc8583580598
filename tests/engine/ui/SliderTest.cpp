// Slider values, fills and pointer input.
#include "engine/ui/Slider.h"

#include "engine/core/Log.h"
#include "tests/engine/ui/UiFixture.h"

using engine::Slider;

namespace uitest {
namespace {

// Checks how a Slider turns setter calls and pointer positions into a value, and how that value
// reaches listeners and fill visuals. A listener added before each test body collects the notified
// values in order. Where no range is set, values run from 0 to 1 along a track from x = 100 to
// 300.
class SliderTest : public UiFixture {
protected:
    engine::GameObject* canvas = MakeCanvas("canvas");
    // A 200 px track from x = 100; the fill area is the track itself.
    engine::GameObject* track = MakeRect("hpSlider", canvas, {100.f, 100.f, 200.f, 20.f});
    engine::Image* background = track->AddComponent<engine::Image>();
    Slider* slider = track->AddComponent<Slider>();
    std::vector<float> heard;

    void SetUp() override {
        slider->onValueChanged().AddListener([this](float v) { heard.push_back(v); });
    }
};

TEST_F(SliderTest, ValueIsClampedAndListenersHearOnlyChanges) {
    slider->SetRange(0.f, 50.f);
    slider->SetValue(20.f);
    slider->SetValue(20.f);
    slider->SetValue(80.f);
    slider->SetValue(-3.f);
    // The repeated 20 is silent, 80 is clamped to 50 and -3 to 0; SetRange itself adds nothing, as
    // the value stays 0.
    EXPECT_EQ(heard, (std::vector<float>{20.f, 50.f, 0.f}));
    slider->SetValueWithoutNotify(10.f);
    EXPECT_FLOAT_EQ(slider->Value(), 10.f);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.2f);
    slider->SetWholeNumbers(true);
    slider->SetValue(12.6f);
    EXPECT_FLOAT_EQ(slider->Value(), 13.f);
}

TEST_F(SliderTest, AReversedRangeIsSwappedWithAnError) {
    // Must exist before SetRange is called, so that it can catch the error.
    engine::LogCapture capture;
    slider->SetRange(10.f, 2.f);
    EXPECT_TRUE(capture.ContainsError("minimum above maximum"));
    EXPECT_FLOAT_EQ(slider->MinValue(), 2.f);
    EXPECT_FLOAT_EQ(slider->MaxValue(), 10.f);
    // The starting value 0 lies below the swapped range and is pulled up to its minimum.
    EXPECT_FLOAT_EQ(slider->Value(), 2.f);
}

TEST_F(SliderTest, FillImageAndFillRectFollowTheValue) {
    auto* fillGo = MakeRect("fill", track, {100.f, 100.f, 200.f, 20.f});
    auto* fillImage = fillGo->AddComponent<engine::Image>();
    fillImage->SetType(engine::Image::Type::Filled);
    slider->SetFillImage(fillImage);
    slider->SetRange(0.f, 200.f);
    slider->SetValue(50.f);
    EXPECT_FLOAT_EQ(fillImage->FillAmount(), 0.25f);

    auto* area = MakeRect("fillArea", track, {100.f, 100.f, 200.f, 20.f});
    auto* bar = engine.CreateGameObject("bar", &area->transform())->AddComponent<engine::RectTransform>();
    bar->Stretch();
    slider->SetFillRect(bar);
    // Assigning the rect applies the current value at once: 50 / 200 of a 200 px area is 50 px.
    auto r = bar->GetWorldRect();
    EXPECT_FLOAT_EQ(r.x, 100.f);
    EXPECT_FLOAT_EQ(r.width, 50.f);
    EXPECT_FLOAT_EQ(r.height, 20.f);
    slider->SetValue(150.f);
    EXPECT_FLOAT_EQ(bar->GetWorldRect().width, 150.f);
    EXPECT_FLOAT_EQ(bar->GetWorldRect().x, 100.f);
}

TEST_F(SliderTest, PressingAndDraggingSetTheValueWhenInteractable) {
    Press({150.f, 110.f});
    // (150 - 100) / 200 = 0.25.
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    MoveTo({250.f, 112.f});
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
    // The pointer has left the track, but the drag that began on it still counts.
    MoveTo({900.f, 112.f});  // past the end clamps
    EXPECT_FLOAT_EQ(slider->Value(), 1.f);
    Release();
    slider->SetInteractable(false);
    // If this input were accepted, the value would become 0.1 and then 0.15 instead of staying at
    // 1.
    Press({120.f, 110.f});
    MoveTo({130.f, 110.f});
    Release();
    EXPECT_FLOAT_EQ(slider->Value(), 1.f);
}

}  // namespace
}  // namespace uitest
