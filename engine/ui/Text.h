// A rich-text label: colour tags, alignment, font size, word wrap within its rect and "\n" newlines.
// Text is rendered in white through Graphics::Text, one texture per same-colour run of a line, and
// tinted at draw time, so colour and alpha changes (and tweens of them) never re-render. The layout is
// kept until the text, font size, alignment, wrap, outline, line spacing or the rect's size changes;
// moving or scaling the label reuses it, so the per-frame path does not allocate.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine {

class Texture;

class Text : public Graphic {
public:
    enum class Alignment {
        UpperLeft, UpperCenter, UpperRight,
        MiddleLeft, MiddleCenter, MiddleRight,
        LowerLeft, LowerCenter, LowerRight,
    };

    // One rendered run, in the label's local units from the rect's top-left corner (top grows downwards).
    struct Piece {
        std::shared_ptr<Texture> texture;
        std::string text;
        std::optional<Color> color;  // none: the label's colour
        float x = 0.f;
        float top = 0.f;
        float width = 0.f;
        float height = 0.f;
    };

    const std::string& GetText() const { return text_; }
    void SetText(std::string text);
    int FontSize() const { return fontSize_; }
    void SetFontSize(int px);
    Alignment GetAlignment() const { return alignment_; }
    void SetAlignment(Alignment a);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool on);
    bool Outline() const { return outline_; }
    void SetOutline(bool on);
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float factor);

    // Lays out for this backend if anything the layout depends on changed, and returns the pieces.
    const std::vector<Piece>& Layout(Graphics& graphics);
    // How many layouts have been built (the cache's hit test for tests and benchmarks).
    int LayoutBuilds() const { return layoutBuilds_; }
    // The laid-out lines' extent in local units (widest line, all lines' height).
    Vec2 TextExtent() const { return extent_; }

    void Draw(Graphics& graphics, float groupAlpha) override;

private:
    struct Token {
        std::string_view text;
        std::optional<Color> color;
        bool space = false;
    };
    void Build(Graphics& graphics, Vec2 size);
    // Emits tokens [begin, end) as one line's pieces starting at x = 0; returns the line's width.
    float EmitLine(Graphics& graphics, size_t begin, size_t end);
    float Measure(Graphics& graphics, std::string_view text);

    std::string text_;
    int fontSize_ = 32;
    Alignment alignment_ = Alignment::MiddleCenter;
    bool wordWrap_ = true;
    bool outline_ = false;
    float lineSpacing_ = 1.f;

    bool dirty_ = true;
    Graphics* builtFor_ = nullptr;
    Vec2 builtSize_{-1.f, -1.f};
    int layoutBuilds_ = 0;
    Vec2 extent_{};
    std::vector<Piece> pieces_;
    std::vector<RichTextRun> runs_;
    std::vector<Token> tokens_;
    std::string scratch_;
};

}  // namespace engine
