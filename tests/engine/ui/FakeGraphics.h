// Test helper: a Graphics that records every call. Sprites come back at the size asked, made anew on every
// ask (so each ask counts as a rasterisation) and held by the asker alone; text measures half the pixel
// size per byte and 1.25 times the pixel size in height.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Graphics.h"

namespace uitest {

// Lets UI drawing be checked as plain data. Draw and clip calls are appended to one list in the
// order made, while sprite and text requests are logged and answered with textures that have a
// size and a label but no pixels. The label carries the path or text from the request to the later
// draw call, where it is read back into the record. A test draws, inspects the lists, and resets
// them before drawing again.
class FakeTexture : public engine::Texture {
public:
    FakeTexture(int w, int h, std::string label) : w_(w), h_(h), label_(std::move(label)) {}
    int Width() const override { return w_; }
    int Height() const override { return h_; }
    const std::string& Label() const { return label_; }

private:
    int w_, h_;
    std::string label_;
};

class FakeGraphics : public engine::Graphics {
public:
    enum class Kind { Texture, Part, Fill, PushClip, PopClip };
    struct Call {
        Kind kind;
        std::string label;  // the texture's path or text
        engine::Rect src;
        engine::Rect dst;
        engine::Color color;
        float rotation = 0.f;
    };

    std::vector<Call> calls;
    std::vector<std::string> spriteRequests;  // "path WxH"
    std::vector<std::string> textRequests;
    std::map<std::string, engine::Vec2> naturalSizes;
    // Weak pointers, so that recording a sprite does not keep it alive: an expired entry means its
    // holders have let go.
    std::vector<std::weak_ptr<engine::Texture>> sprites;  // every sprite texture made, to see who holds them
    float outputScale = 1.f;

    float OutputScale() const override { return outputScale; }

    std::shared_ptr<engine::Texture> Sprite(const std::string& path, int w, int h) override {
        spriteRequests.push_back(path + " " + std::to_string(w) + "x" + std::to_string(h));
        // The request is already logged here, so a failed ask still counts, but it adds nothing to
        // sprites.
        if (path == "missing") return nullptr;
        auto t = std::make_shared<FakeTexture>(w, h, path);
        sprites.push_back(t);
        return t;
    }
    std::optional<engine::Vec2> SpriteSize(const std::string& path) override {
        auto it = naturalSizes.find(path);
        if (it == naturalSizes.end()) return std::nullopt;
        return it->second;
    }
    std::shared_ptr<engine::Texture> Text(const std::string& utf8, const engine::TextStyle& style) override {
        textRequests.push_back(utf8);
        auto key = utf8 + "|" + std::to_string(style.pixelSize);
        // Unlike sprites, text textures are kept and shared, keyed by text and pixel size alone.
        // Four bytes at 20 px give 4 * 20 / 2 = 40 wide and 20 * 5 / 4 = 25 high.
        auto& slot = texts_[key];
        if (!slot)
            slot = std::make_shared<FakeTexture>(static_cast<int>(utf8.size()) * style.pixelSize / 2,
                                                 style.pixelSize * 5 / 4, utf8);
        return slot;
    }
    void DrawTexture(const engine::Texture& t, const engine::Rect& dst, engine::Color tint, float rotation,
                     engine::Vec2, bool, bool) override {
        calls.push_back({Kind::Texture, Label(t), {}, dst, tint, rotation});
    }
    void DrawTexturePart(const engine::Texture& t, const engine::Rect& src, const engine::Rect& dst,
                         engine::Color tint) override {
        calls.push_back({Kind::Part, Label(t), src, dst, tint, 0.f});
    }
    void FillRect(const engine::Rect& rect, engine::Color color) override {
        calls.push_back({Kind::Fill, "", {}, rect, color, 0.f});
    }
    void PushClip(const engine::Rect& rect) override { calls.push_back({Kind::PushClip, "", {}, rect, {}, 0.f}); }
    void PopClip() override { calls.push_back({Kind::PopClip, "", {}, {}, {}, 0.f}); }

    std::vector<Call> Of(Kind k) const {
        std::vector<Call> out;
        for (auto& c : calls)
            if (c.kind == k) out.push_back(c);
        return out;
    }
    // Clears only the logs; sprites, naturalSizes, outputScale and the cached text textures carry
    // over.
    void Reset() {
        calls.clear();
        spriteRequests.clear();
        textRequests.clear();
    }

private:
    // A texture that is not a FakeTexture is recorded as "?" instead of failing the cast.
    static std::string Label(const engine::Texture& t) {
        auto* f = dynamic_cast<const FakeTexture*>(&t);
        return f ? f->Label() : "?";
    }
    std::map<std::string, std::shared_ptr<engine::Texture>> texts_;
};

}  // namespace uitest
