// Parses label markup into runs of one colour: <color=name>…</color> and <color=#RRGGBB[AA]>…</color>,
// nested. A tag that is not one of these (or a colour that does not parse, or a stray </color>) stays in
// the text as written. Newlines end a run and produce a line-break run.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

struct RichTextRun {
    std::string text;
    std::optional<Color> color;  // none: the label's own colour
    bool lineBreak = false;      // a "\n"; text is empty
    bool operator==(const RichTextRun&) const = default;
};

class RichText {
public:
    static std::vector<RichTextRun> Parse(std::string_view markup);
    // Appends into out (cleared first), so a caller can reuse its storage.
    static void Parse(std::string_view markup, std::vector<RichTextRun>& out);
    // The text with the recognised tags removed.
    static std::string StripTags(std::string_view markup);
};

}  // namespace engine
