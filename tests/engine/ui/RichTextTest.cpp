// Colour-tag parsing.
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

using engine::Color;
using engine::RichText;
using engine::RichTextRun;

namespace {

const Color kYellow = Color::FromRGBA8(255, 255, 0);
const Color kRed = Color::FromRGBA8(255, 0, 0);
const Color kHex = Color::FromRGBA8(0x3F, 0xE5, 0x17);

RichTextRun Plain(std::string t) { return {std::move(t), std::nullopt, false}; }
RichTextRun Col(std::string t, Color c) { return {std::move(t), c, false}; }
RichTextRun Break() { return {"", std::nullopt, true}; }

struct ParseCase {
    const char* markup;
    std::vector<RichTextRun> runs;
};

TEST(RichTextTest, ParsesColourTagsIntoRuns) {
    const ParseCase cases[] = {
        {"", {}},
        {"plain", {Plain("plain")}},
        {"Get <color=yellow>100</color> gold", {Plain("Get "), Col("100", kYellow), Plain(" gold")}},
        {"<color=#3FE517>+5</color>", {Col("+5", kHex)}},
        {"<color=#3fe51780>x</color>", {Col("x", Color::FromRGBA8(0x3F, 0xE5, 0x17, 0x80))}},
        {"<color=\"red\">q</color>", {Col("q", kRed)}},
        // Nested: the inner colour wins inside, the outer comes back after.
        {"<color=red>a<color=yellow>b</color>c</color>d",
         {Col("a", kRed), Col("b", kYellow), Col("c", kRed), Plain("d")}},
        // Unclosed runs to the end.
        {"<color=red>open", {Col("open", kRed)}},
        // Unknown tags, bad colours and stray closers stay as written.
        {"<b>bold</b>", {Plain("<b>bold</b>")}},
        {"<color=nosuch>x</color>", {Plain("<color=nosuch>x</color>")}},
        {"a</color>b", {Plain("a</color>b")}},
        {"1 < 2 <color=red", {Plain("1 < 2 <color=red")}},
        // A tag may not span a newline.
        {"<color=red\n>x", {Plain("<color=red"), Break(), Plain(">x")}},
        // Newlines break runs and keep the colour across the break.
        {"one\n<color=red>two\nthree</color>", {Plain("one"), Break(), Col("two", kRed), Break(), Col("three", kRed)}},
        {"a\n\nb", {Plain("a"), Break(), Break(), Plain("b")}},
        // Same colour on both sides of a closed-and-reopened tag is one run.
        {"<color=red>a</color><color=red>b</color>", {Col("ab", kRed)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(RichText::Parse(c.markup), c.runs);
    }
}

TEST(RichTextTest, StripTagsKeepsTextAndUnknownMarkup) {
    EXPECT_EQ(RichText::StripTags("HP <color=#FF0000>12</color>/<b>20</b>\nok"), "HP 12/<b>20</b>\nok");
}

}  // namespace
