// Label layout: runs per colour, alignment, wrapping, newlines, tinting and the layout cache.
#include "engine/ui/Text.h"

#include "tests/engine/ui/FakeGraphics.h"
#include "tests/engine/ui/UiFixture.h"

using engine::Rect;
using engine::Text;

namespace uitest {
namespace {

// The fake measures 10 px per byte and 25 px per line at size 20.
constexpr int kSize = 20;
constexpr Rect kRect{100.f, 100.f, 200.f, 100.f};

class TextTest : public UiFixture {
protected:
    engine::GameObject* canvas = MakeCanvas("canvas");
    engine::GameObject* go = MakeRect("label", canvas, kRect);
    Text* text = go->AddComponent<Text>();
    FakeGraphics g;

    void SetUp() override { text->SetFontSize(kSize); }
    std::vector<FakeGraphics::Call> DrawAll() {
        g.Reset();
        ui.Draw(g);
        return g.calls;
    }
};

TEST_F(TextTest, ColourRunsAreRenderedSeparatelyAndTinted) {
    text->SetColor({1.f, 1.f, 1.f, 0.5f});
    text->SetAlignment(Text::Alignment::UpperLeft);
    text->SetText("Get <color=yellow>100</color> gold");
    auto calls = DrawAll();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].label, "Get ");
    EXPECT_EQ(calls[1].label, "100");
    EXPECT_EQ(calls[2].label, " gold");
    // Laid side by side from the left, on the top line, by the rendered widths.
    EXPECT_EQ(calls[0].dst, Rect(100.f, 175.f, 40.f, 25.f));
    EXPECT_EQ(calls[1].dst, Rect(140.f, 175.f, 30.f, 25.f));
    EXPECT_EQ(calls[2].dst, Rect(170.f, 175.f, 50.f, 25.f));
    // Tagged colour keeps the label's alpha; untagged runs take the label colour.
    EXPECT_EQ(calls[1].color, engine::Color(1.f, 1.f, 0.f, 0.5f));
    EXPECT_EQ(calls[0].color, engine::Color(1.f, 1.f, 1.f, 0.5f));
}

struct AlignCase {
    Text::Alignment alignment;
    float x, y;  // bottom-left of the single 40 x 25 run
};

TEST_F(TextTest, AlignmentPlacesTheBlockInTheRect) {
    const AlignCase cases[] = {
        {Text::Alignment::UpperLeft, 100.f, 175.f},   {Text::Alignment::UpperCenter, 180.f, 175.f},
        {Text::Alignment::UpperRight, 260.f, 175.f},  {Text::Alignment::MiddleLeft, 100.f, 137.5f},
        {Text::Alignment::MiddleCenter, 180.f, 137.5f}, {Text::Alignment::LowerRight, 260.f, 100.f},
        {Text::Alignment::LowerCenter, 180.f, 100.f},
    };
    text->SetText("abcd");
    for (const auto& c : cases) {
        text->SetAlignment(c.alignment);
        auto calls = DrawAll();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].dst, Rect(c.x, c.y, 40.f, 25.f)) << static_cast<int>(c.alignment);
    }
}

TEST_F(TextTest, WrapsWordsWithinTheRectAndHonoursNewlines) {
    text->SetAlignment(Text::Alignment::UpperLeft);
    text->SetText("aaaaaaaa bbbbbbbbb <color=red>cc</color>dd\nlast");
    auto calls = DrawAll();
    std::vector<std::string> labels;
    for (auto& c : calls) labels.push_back(c.label);
    // 8 + 1 + 9 = 18 bytes fit in 200 px; the coloured word moves down with its neighbour.
    EXPECT_EQ(labels, (std::vector<std::string>{"aaaaaaaa bbbbbbbbb", "cc", "dd", "last"}));
    EXPECT_EQ(calls[0].dst.y, 175.f);
    EXPECT_EQ(calls[1].dst, Rect(100.f, 150.f, 20.f, 25.f));
    EXPECT_EQ(calls[2].dst, Rect(120.f, 150.f, 20.f, 25.f));
    EXPECT_EQ(calls[3].dst.y, 125.f);
    // Without wrapping the long line overflows instead.
    text->SetWordWrap(false);
    calls = DrawAll();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[1].dst.y, 175.f);
    EXPECT_EQ(text->TextExtent().x, 230.f);
}

TEST_F(TextTest, AWordWiderThanTheRectGetsItsOwnLine) {
    text->SetAlignment(Text::Alignment::UpperLeft);
    text->SetText("hi abcdefghijklmnopqrstuvwxyz yo");
    auto calls = DrawAll();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].label, "hi");
    EXPECT_EQ(calls[1].label, "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(calls[2].label, "yo");
    EXPECT_EQ(calls[2].dst.y, 125.f);
}

TEST_F(TextTest, LayoutIsCachedUntilItsInputsChange) {
    text->SetText("<color=red>cached</color> label");
    DrawAll();
    EXPECT_EQ(text->LayoutBuilds(), 1);
    EXPECT_FALSE(g.textRequests.empty());
    // Redrawing, moving, scaling and recolouring reuse the layout and ask for no text.
    DrawAll();
    go->transform().SetLocalPosition(go->transform().LocalPosition() + engine::Vec3(30.f, 0.f, 0.f));
    go->transform().SetLocalScale({1.5f, 1.5f, 1.f});
    text->SetColor({0.f, 1.f, 0.f, 0.3f});
    auto calls = DrawAll();
    EXPECT_EQ(text->LayoutBuilds(), 1);
    EXPECT_TRUE(g.textRequests.empty());
    EXPECT_EQ(calls[1].color, engine::Color(0.f, 1.f, 0.f, 0.3f));
    EXPECT_FLOAT_EQ(calls[0].dst.height, 25.f * 1.5f);
    // Text, size and rect size changes rebuild.
    text->SetText("other");
    DrawAll();
    EXPECT_EQ(text->LayoutBuilds(), 2);
    text->SetText("other");  // unchanged
    text->SetFontSize(kSize + 2);
    DrawAll();
    EXPECT_EQ(text->LayoutBuilds(), 3);
    go->GetComponent<engine::RectTransform>()->SetSizeDelta({300.f, 100.f});
    DrawAll();
    EXPECT_EQ(text->LayoutBuilds(), 4);
}

TEST_F(TextTest, EmptyOrInvisibleTextDrawsNothing) {
    EXPECT_TRUE(DrawAll().empty());
    text->SetText("x");
    text->SetAlpha(0.f);
    EXPECT_TRUE(DrawAll().empty());
}

}  // namespace
}  // namespace uitest
