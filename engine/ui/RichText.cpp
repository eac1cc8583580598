// Colour-tag parsing.
#include "engine/ui/RichText.h"

namespace engine {
namespace {

// Scans the markup once from left to right, gathering plain text in a buffer and keeping the open
// colours on a stack whose top colours the text. The buffer is flushed before each push or pop, so
// text keeps the colour in force when it was read. Anything not recognised as a tag falls through
// and is copied as text.
constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

// A colour value, with optional quotes as some markup writers add them.
std::optional<Color> ParseValue(std::string_view v) {
    // The length check keeps a lone quote from counting as a pair.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return Color::Parse(v);
}

}  // namespace

void RichText::Parse(std::string_view s, std::vector<RichTextRun>& out) {
    out.clear();
    std::vector<std::optional<Color>> stack;
    std::string current;
    auto colour = [&]() -> std::optional<Color> { return stack.empty() ? std::nullopt : stack.back(); };
    auto flush = [&] {
        if (current.empty()) return;
        // Adjacent text of one colour is one run, even across a closed-and-reopened tag.
        if (!out.empty() && !out.back().lineBreak && out.back().color == colour())
            out.back().text += current;
        else
            out.push_back({current, colour(), false});
        current.clear();
    };

    size_t i = 0;
    while (i < s.size()) {
        char ch = s[i];
        if (ch == '\n') {
            flush();
            // The stack is left alone, so an open colour carries on to the next line.
            out.push_back({"", std::nullopt, true});
            ++i;
            continue;
        }
        if (ch == '<') {
            std::string_view rest = s.substr(i);
            if (rest.substr(0, kOpen.size()) == kOpen) {
                size_t end = rest.find('>');
                size_t nl = rest.find('\n');
                // The tag has to close on its own line; otherwise its '<' is plain text.
                if (end != std::string_view::npos && (nl == std::string_view::npos || end < nl)) {
                    if (auto c = ParseValue(rest.substr(kOpen.size(), end - kOpen.size()))) {
                        flush();
                        stack.push_back(*c);
                        // end counts from the '<': in "<color=red>" it is 10, so i moves on by 11.
                        i += end + 1;
                        continue;
                    }
                }
            } else if (rest.substr(0, kClose.size()) == kClose && !stack.empty()) {
                flush();
                stack.pop_back();
                i += kClose.size();
                continue;
            }
        }
        // For a rejected tag only the '<' is taken here; the characters after it are scanned in
        // turn.
        current += ch;
        ++i;
    }
    // Emits the text after the last tag or newline; a colour left open still applies to it.
    flush();
}

std::vector<RichTextRun> RichText::Parse(std::string_view markup) {
    std::vector<RichTextRun> out;
    Parse(markup, out);
    return out;
}

std::string RichText::StripTags(std::string_view markup) {
    std::string text;
    for (auto& run : Parse(markup)) text += run.lineBreak ? std::string("\n") : run.text;
    return text;
}

}  // namespace engine
