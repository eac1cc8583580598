// A Graphics that passes every call on to the real backend and can keep one frame's draw calls, with where
// each texture came from (a sprite file at a size, or a run of text in a style), so a bench can draw the
// same picture again by other means.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Graphics.h"

namespace zorvalebench {

struct TextureSource {
    bool isText = false;
    std::string sprite;  // sprite path, as the game asked for it
    int width = 0;       // the raster size the game asked for
    int height = 0;
    std::string text;
    engine::TextStyle style;
};

struct DrawCall {
    enum class Kind { Clear, Texture, TexturePart, Fill, PushClip, PopClip };
    Kind kind = Kind::Clear;
    // Index into RecordedFrame::sources for texture draws.
    int source = -1;
    int textureWidth = 0;
    int textureHeight = 0;
    engine::Rect src;
    engine::Rect dst;  // the clip for PushClip, the rectangle for Fill
    engine::Color color = engine::Color::White();  // tint, fill or clear colour
    float rotation = 0.f;
    engine::Vec2 pivot{0.5f, 0.5f};
    bool flipX = false;
    bool flipY = false;
};

struct RecordedFrame {
    std::vector<DrawCall> calls;
    std::vector<TextureSource> sources;
    // Draws of textures the recorder never saw made (made before it existed): left out of the picture.
    int unknownTextures = 0;
};

class RecordingGraphics final : public engine::Graphics {
public:
    explicit RecordingGraphics(engine::Graphics& inner) : inner_(inner) {}

    // The calls of the next frame are kept from now until TakeFrame.
    void StartRecording();
    RecordedFrame TakeFrame();
    bool IsRecording() const { return recording_; }

    float OutputScale() const override { return inner_.OutputScale(); }
    std::shared_ptr<engine::Texture> Sprite(const std::string& path, int pixelWidth, int pixelHeight) override;
    std::optional<engine::Vec2> SpriteSize(const std::string& path) override { return inner_.SpriteSize(path); }
    std::shared_ptr<engine::Texture> Text(const std::string& utf8, const engine::TextStyle& style) override;
    void DrawTexture(const engine::Texture& texture, const engine::Rect& dst, engine::Color tint = engine::Color::White(),
                     float rotationDegrees = 0.f, engine::Vec2 pivot = {0.5f, 0.5f}, bool flipX = false,
                     bool flipY = false) override;
    void DrawTexturePart(const engine::Texture& texture, const engine::Rect& src, const engine::Rect& dst,
                         engine::Color tint = engine::Color::White()) override;
    void FillRect(const engine::Rect& rect, engine::Color color) override;
    void PushClip(const engine::Rect& rect) override;
    void PopClip() override;
    void Clear(engine::Color color) override;
    // Passed on, so a frame recorder underneath still sees where each frame ends.
    void EndFrame() override { inner_.EndFrame(); }

private:
    struct Known {
        std::weak_ptr<engine::Texture> texture;  // an address is only trusted while its texture lives
        TextureSource source;
    };
    // The same live texture handed out before (a cache hit).
    bool IsKnown(const std::shared_ptr<engine::Texture>& texture) const;
    void Remember(const std::shared_ptr<engine::Texture>& texture, TextureSource source);
    // The frame's index of the texture's source, or -1 when it is unknown.
    int SourceIndex(const engine::Texture& texture);
    // A new call of the frame being recorded; null when none is.
    DrawCall* Record(DrawCall::Kind kind);
    // The same for a draw of a texture, its source and size filled in; also null for a texture made before
    // the recorder saw it (counted in unknownTextures).
    DrawCall* RecordTexture(DrawCall::Kind kind, const engine::Texture& texture);

    static constexpr size_t kFirstPrune = 1024;

    engine::Graphics& inner_;
    std::unordered_map<const engine::Texture*, Known> known_;
    size_t pruneAt_ = kFirstPrune;
    bool recording_ = false;
    RecordedFrame frame_;
    std::unordered_map<const engine::Texture*, int> frameIndex_;
};

}  // namespace zorvalebench
