// A Graphics decorator that records each frame and hands the wrapped backend only what changed since
// the previous one: idle frames (a breathing pet, a pulsing badge) redraw a few small regions.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Graphics.h"

namespace engine {

class RetainedGraphics final : public Graphics {
public:
    // Whole logical pixels, origin bottom-left; x1 and y1 are exclusive.
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
        int64_t Area() const { return Empty() ? 0 : int64_t(x1 - x0) * int64_t(y1 - y0); }
        bool operator==(const Box&) const = default;
    };

    struct FrameStats {
        enum class Kind {
            PassThrough,  // retaining was off: every draw went straight to the backend
            Full,         // the whole frame was submitted
            Partial,      // only the regions were
            Unchanged,    // nothing differed: nothing was submitted
        };
        Kind kind = Kind::PassThrough;
        int regions = 0;
        int64_t pixelsRedrawn = 0;  // logical pixels submitted (the whole screen for a full frame)
        int commandsDrawn = 0;      // draws handed to the backend, counting one per region they were replayed in
        bool layerBuilt = false;    // the unchanged bottom of the frame was drawn into the backend's layer
    };

    static constexpr int kMaxRegions = 8;
    // Past this share of the screen a partial frame costs about as much as a full one.
    static constexpr float kMaxDamageShare = 0.6f;
    // Frames the first change must stay above the layer before the layer is drawn again to hold more.
    static constexpr int kLayerSettleFrames = 30;

    // The inner graphics must outlive this object; it must keep its pixels between frames for partial
    // frames to be right (see SetRetainCheck).
    explicit RetainedGraphics(Graphics& inner);
    RetainedGraphics(const RetainedGraphics&) = delete;
    RetainedGraphics& operator=(const RetainedGraphics&) = delete;

    // Asked at the start of every frame: false draws the frame straight through (a target that lost or
    // does not keep its pixels, an output that is not one logical pixel per pixel). None: always true.
    void SetRetainCheck(std::function<bool()> check) { retainCheck_ = std::move(check); }
    // Off draws every frame straight through, as if this object were not there (for debugging).
    void SetEnabled(bool on);
    bool Enabled() const { return enabled_; }
    // The target's pixels can no longer be trusted (a window resize, an expose): the next frame is full.
    void Invalidate();

    const FrameStats& LastFrame() const { return last_; }
    // The regions the last partial frame redrew.
    const std::vector<Box>& LastRegions() const { return regions_; }
    Graphics& inner() { return inner_; }

    float OutputScale() const override { return inner_.OutputScale(); }
    // Passed on to the inner backend; a new shape makes the next frame full.
    void SetScreen(const Screen& screen) override;
    std::shared_ptr<Texture> Sprite(const std::string& path, int pixelWidth, int pixelHeight) override;
    std::optional<Vec2> SpriteSize(const std::string& path) override;
    std::shared_ptr<Texture> Text(const std::string& utf8, const TextStyle& style) override;

    void DrawTexture(const Texture& texture, const Rect& dst, Color tint = Color::White(), float rotationDegrees = 0.f,
                     Vec2 pivot = {0.5f, 0.5f}, bool flipX = false, bool flipY = false) override;
    void DrawTexturePart(const Texture& texture, const Rect& src, const Rect& dst,
                         Color tint = Color::White()) override;
    void FillRect(const Rect& rect, Color color) override;
    void PushClip(const Rect& rect) override;
    void PopClip() override;
    void Clear(Color color) override;
    void EndFrame() override;

    bool BeginLayer() override { return false; }  // the layer is this object's own use of the inner one

    // The pixels a draw may touch: its destination (turned, when rotated) grown by a safety margin for the
    // backend's rounding, cut to the clip and the screen. Exposed for tests.
    Box Footprint(const Rect& dst, float rotationDegrees, Vec2 pivot, const std::optional<Rect>& clip) const;
    // The whole screen in logical pixels, and its area.
    Box ScreenBox() const;
    int64_t ScreenArea() const { return ScreenBox().Area(); }
    bool LandsOneToOne(int width, int height, const Rect& dst) const;

private:
    enum class Kind : uint8_t { Texture, TexturePart, Fill };
    struct Command {
        Kind kind = Kind::Fill;
        const Texture* raw = nullptr;
        std::shared_ptr<const Texture> texture;  // keeps it alive until the frame after next is compared
        Rect src, dst;
        Color tint;
        float rotation = 0.f;
        Vec2 pivot;
        bool flipX = false, flipY = false;
        std::optional<Rect> clip;  // the clip in force, already intersected
        Box bounds;
        bool whole = false;  // its sampling depends on where it is cut: a region must hold all of it or none
        // A plain scaled copy, whole on the screen and inside its clip: a region may cut it if it draws
        // it from a copy scaled beforehand, which samples exactly as the full copy does.
        bool prescalable = false;
        int scaledW = 0, scaledH = 0;  // its size in whole pixels, as the backend truncates it
        std::shared_ptr<Texture> scaled;
        bool SameDraw(const Command& o) const;
    };
    enum class Mode { Idle, Recording, Direct };

    std::optional<Rect> TopClip() const { return clips_.empty() ? std::nullopt : std::optional<Rect>(clips_.back()); }
    void Record(Command&& c);
    void Forward(const Command& c);
    void SubmitFull(size_t from, bool fromLayer);
    void SubmitRegions(size_t from, bool fromLayer);
    void SetInnerClip(const Box* region, const std::optional<Rect>& clip);
    void ResetInnerClip();
    void AddDamage(const Box& b);
    bool GrowAndMerge(size_t from);
    void Finish(FrameStats::Kind kind);
    bool EnsurePrescaled(Command& c);
    void DrawPrescaled(const Command& c);
    void SwitchToDirect(const char* why);

    Graphics& inner_;
    std::function<bool()> retainCheck_;
    bool enabled_ = true;
    Mode mode_ = Mode::Idle;

    std::vector<Command> cur_, prev_;
    bool prevValid_ = false;  // prev_ is exactly what the target shows
    Color curClear_, prevClear_;
    std::vector<Rect> clips_;
    std::vector<Box> regions_;

    // The layer holds the pixels of the first layerCount_ commands, unchanged since it was drawn.
    bool layerValid_ = false;
    bool layerUsable_ = true;  // false once the backend said it has no layer
    size_t layerCount_ = 0;
    int framesSinceLayer_ = 0;
    size_t lowestFirstSinceLayer_ = SIZE_MAX;

    // What the inner graphics has pushed: nothing, the region, or the region and a clip.
    int innerDepth_ = 0;
    const Box* innerRegion_ = nullptr;
    std::optional<Rect> innerClip_;

    struct PrescaledEntry {
        const Texture* source = nullptr;
        std::shared_ptr<const Texture> keep;
        Rect src;
        int width = 0, height = 0;
        std::shared_ptr<Texture> scaled;
        uint64_t lastUse = 0;
    };
    static constexpr size_t kMaxPrescaled = 32;
    std::vector<PrescaledEntry> prescaled_;
    uint64_t frameNumber_ = 0;

    FrameStats last_;
    FrameStats building_;
    bool reportedUnshared_ = false;
};

}  // namespace engine
