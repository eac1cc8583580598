// Laying out rich text into same-colour runs per line, and drawing the cached layout.
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Graphics.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Measure and EmitLine both take their style from here, so wrapping is decided with the same size
// and outline that is drawn.
TextStyle StyleFor(int size, bool outline) {
    TextStyle s;
    s.pixelSize = size;
    s.color = Color::White();
    s.outline = outline;
    return s;
}

}  // namespace

void Text::SetText(std::string text) {
    // Equal text returns early, so assigning the same string each frame keeps the cached layout;
    // the other setters do likewise.
    if (text == text_) return;
    text_ = std::move(text);
    dirty_ = true;
}
void Text::SetFontSize(int px) {
    // Raised to 1 before the comparison, so 0 or a negative size on a label already at 1 does not
    // cause a rebuild.
    px = std::max(px, 1);
    if (px == fontSize_) return;
    fontSize_ = px;
    dirty_ = true;
}
void Text::SetAlignment(Alignment a) {
    if (a == alignment_) return;
    alignment_ = a;
    dirty_ = true;
}
void Text::SetWordWrap(bool on) {
    if (on == wordWrap_) return;
    wordWrap_ = on;
    dirty_ = true;
}
void Text::SetOutline(bool on) {
    if (on == outline_) return;
    outline_ = on;
    dirty_ = true;
}
void Text::SetLineSpacing(float factor) {
    if (factor == lineSpacing_) return;
    lineSpacing_ = factor;
    dirty_ = true;
}

// The width is that of the texture rendered for the text, and 0 if there is none. scratch_ is
// reused so that its storage survives between words.
float Text::Measure(Graphics& graphics, std::string_view text) {
    scratch_.assign(text);
    auto tex = graphics.Text(scratch_, StyleFor(fontSize_, outline_));
    return tex ? static_cast<float>(tex->Width()) : 0.f;
}

// Joins neighbouring tokens of equal colour, inner spaces included, into one piece each and sets
// the pieces side by side from x = 0. Only the colour splits a line: two white words and a red one
// make two pieces. A range that is empty or all spaces adds no piece and returns 0.
float Text::EmitLine(Graphics& graphics, size_t begin, size_t end) {
    // Spaces at the ends of a line take no room.
    while (begin < end && tokens_[begin].space) ++begin;
    while (end > begin && tokens_[end - 1].space) --end;
    float x = 0.f;
    const TextStyle style = StyleFor(fontSize_, outline_);
    size_t i = begin;
    while (i < end) {
        Piece piece;
        piece.color = tokens_[i].color;
        while (i < end && tokens_[i].color == piece.color) piece.text += tokens_[i++].text;
        // Without a texture the piece stays in the list at zero width and height, and Draw passes
        // over it.
        piece.texture = graphics.Text(piece.text, style);
        if (piece.texture) {
            piece.width = static_cast<float>(piece.texture->Width());
            piece.height = static_cast<float>(piece.texture->Height());
        }
        piece.x = x;
        x += piece.width;
        pieces_.push_back(std::move(piece));
    }
    return x;
}

// Works in two passes: first the pieces of each line are made with x from 0, then, once the widths
// and the common line height are known, they are shifted into place. The tokens are views into the
// text of runs_, so runs_ must not change while lines are being emitted.
void Text::Build(Graphics& graphics, Vec2 size) {
    ++layoutBuilds_;
    pieces_.clear();
    RichText::Parse(text_, runs_);

    struct Line {
        size_t first;
        size_t count;
        float width;
    };
    std::vector<Line> lines;

    // Split into hard lines, and each hard line into words and spaces.
    size_t r = 0;
    // The bound includes size() so that empty text, or text ending in a line break, still gets its
    // empty last line. So lines holds at least one entry, which lines.size() - 1 below relies on.
    while (r <= runs_.size()) {
        tokens_.clear();
        for (; r < runs_.size() && !runs_[r].lineBreak; ++r) {
            std::string_view t = runs_[r].text;
            size_t k = 0;
            while (k < t.size()) {
                // A token is a stretch of spaces or of other characters, so "a  b" in one run
                // becomes "a", two spaces and "b".
                bool space = t[k] == ' ';
                size_t j = k;
                while (j < t.size() && (t[j] == ' ') == space) ++j;
                tokens_.push_back({t.substr(k, j - k), runs_[r].color, space});
                k = j;
            }
        }
        ++r;  // past the line break (or the end)

        size_t first = pieces_.size();
        // The line is first tried whole, so one that fits needs no word measured. A single token
        // cannot be split and is left to overflow.
        float width = EmitLine(graphics, 0, tokens_.size());
        if (wordWrap_ && width > size.x && tokens_.size() > 1) {
            // Too wide: redo greedily by measured words.
            pieces_.resize(first);
            size_t lineStart = 0;
            float lineWidth = 0.f, pendingSpace = 0.f;
            bool hasWord = false;
            for (size_t k = 0; k < tokens_.size(); ++k) {
                float w = Measure(graphics, tokens_[k].text);
                if (tokens_[k].space) {
                    // The width of spaces is held back until another word follows, because
                    // EmitLine trims them at the ends of a line.
                    if (hasWord) pendingSpace += w;
                    continue;
                }
                // At width 100 with words of 40 and spaces of 10, two words take 90 and the third
                // would make 140, so it starts a new line. hasWord keeps a word wider than the
                // rect from leaving an empty line before it.
                if (hasWord && lineWidth + pendingSpace + w > size.x) {
                    size_t lf = pieces_.size();
                    float lw = EmitLine(graphics, lineStart, k);
                    lines.push_back({lf, pieces_.size() - lf, lw});
                    lineStart = k;
                    lineWidth = 0.f;
                    pendingSpace = 0.f;
                    hasWord = false;
                }
                lineWidth += pendingSpace + w;
                pendingSpace = 0.f;
                hasWord = true;
            }
            first = pieces_.size();
            // The loop emits a line only when the next word overflows it, so the last line is
            // still waiting here.
            width = EmitLine(graphics, lineStart, tokens_.size());
        }
        lines.push_back({first, pieces_.size() - first, width});
    }

    float lineHeight = 0.f;
    for (auto& p : pieces_) lineHeight = std::max(lineHeight, p.height);
    // With no texture to measure, the height comes from the font size: 32 gives 38.4, rounded up
    // to 39.
    if (lineHeight <= 0.f) lineHeight = std::ceil(fontSize_ * 1.2f);
    const float advance = lineHeight * lineSpacing_;
    // Spacing counts between lines but not after the last: three lines of height 40 at factor 1.5
    // take 60 * 2 + 40 = 160.
    const float total = advance * static_cast<float>(lines.size() - 1) + lineHeight;

    // Relies on the order of the Alignment values, three columns to a row: MiddleRight is 5, so
    // column 2 and row 1.
    const int a = static_cast<int>(alignment_);
    const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    float top = row == 0 ? 0.f : (row == 1 ? (size.y - total) * 0.5f : size.y - total);
    extent_ = {0.f, total};
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        extent_.x = std::max(extent_.x, line.width);
        float left = column == 0 ? 0.f : (column == 1 ? (size.x - line.width) * 0.5f : size.x - line.width);
        float lineTop = top + advance * static_cast<float>(li);
        for (size_t k = line.first; k < line.first + line.count; ++k) {
            Piece& p = pieces_[k];
            p.x += left;
            // A piece shorter than the tallest one is centred in the line's height.
            p.top = lineTop + (lineHeight - p.height) * 0.5f;
        }
    }
}

// The backend is part of the cache key because the textures came from it. The returned reference
// is to the cached list, which the next rebuild clears.
const std::vector<Text::Piece>& Text::Layout(Graphics& graphics) {
    RectTransform* rt = rectTransform();
    Vec2 size = rt ? rt->Size() : Vec2{};
    if (dirty_ || builtFor_ != &graphics || size != builtSize_) {
        Build(graphics, size);
        dirty_ = false;
        builtFor_ = &graphics;
        builtSize_ = size;
    }
    return pieces_;
}

void Text::Draw(Graphics& graphics, float groupAlpha) {
    Rect r;
    if (!DrawRect(r) || text_.empty()) return;
    const Color base = GetColor();
    if (base.a * groupAlpha <= 0.f) return;
    const auto& pieces = Layout(graphics);
    RectTransform* rt = rectTransform();
    Vec2 local = rt->Size();
    // Pieces are in local units while r is the drawn rect, so scaling the label stretches the
    // existing textures: 200 local units drawn 300 wide give 1.5.
    float sx = local.x > 0.f ? r.width / local.x : 1.f;
    float sy = local.y > 0.f ? r.height / local.y : 1.f;
    const Color tint = StateTint();
    for (const Piece& p : pieces) {
        if (!p.texture) continue;
        // A colour tag replaces the label's colour but still fades with it: tag alpha 0.5 under
        // label alpha 0.5 gives 0.25.
        Color c = p.color ? p.color->WithAlpha(p.color->a * base.a) : base;
        c = c * tint;
        c.a *= groupAlpha;
        // Flips the axis, since top grows downwards and the rect's y upwards. With yMax 150, top
        // 10, height 20 and scale 1, the piece's y is 120.
        Rect dst{r.x + p.x * sx, r.yMax() - (p.top + p.height) * sy, p.width * sx, p.height * sy};
        graphics.DrawTexture(*p.texture, dst, c);
    }
}

}  // namespace engine
