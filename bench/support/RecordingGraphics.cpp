// Pass-through drawing with an optional record of one frame.
#include "bench/support/RecordingGraphics.h"

#include <algorithm>
#include <utility>

namespace zorvalebench {

// Forwards drawing to the inner backend and, between StartRecording and TakeFrame, also appends
// each call to a frame. Sprite and Text note where each texture came from at all times, recording
// or not, because a frame often draws textures made long before it. When a texture is drawn, its
// address is looked up in those notes and turned into an index into the frame's own source list.
// The notes hold weak pointers, so recording does not keep textures alive.
void RecordingGraphics::StartRecording() {
    frame_ = RecordedFrame{};
    frameIndex_.clear();
    recording_ = true;
}

RecordedFrame RecordingGraphics::TakeFrame() {
    recording_ = false;
    // These indices point into the source list that is about to be handed away, so they must not
    // survive into another frame.
    frameIndex_.clear();
    return std::exchange(frame_, RecordedFrame{});
}

void RecordingGraphics::Remember(const std::shared_ptr<engine::Texture>& texture, TextureSource source) {
    // A new texture, or a new one at the address of a freed one: the entry is (re)written.
    known_[texture.get()] = Known{texture, std::move(source)};
    // Freed textures are forgotten now and then, so a long run's texts do not pile up.
    if (known_.size() > pruneAt_) {
        std::erase_if(known_, [](const auto& entry) { return entry.second.texture.expired(); });
        // The limit follows the survivors, which keeps full sweeps rare: 700 live entries set it
        // to 1400, while 300 leave it at the minimum of 1024.
        pruneAt_ = std::max<size_t>(kFirstPrune, 2 * known_.size());
    }
}

int RecordingGraphics::SourceIndex(const engine::Texture& texture) {
    // A texture drawn several times in a frame gets one source entry, and all its calls share the
    // index.
    if (auto it = frameIndex_.find(&texture); it != frameIndex_.end()) return it->second;
    auto known = known_.find(&texture);
    // An expired entry may describe a freed texture whose address now belongs to another, so it
    // counts as unknown.
    if (known == known_.end() || known->second.texture.expired()) return -1;
    const int index = static_cast<int>(frame_.sources.size());
    frame_.sources.push_back(known->second.source);
    frameIndex_.emplace(&texture, index);
    return index;
}

bool RecordingGraphics::IsKnown(const std::shared_ptr<engine::Texture>& texture) const {
    auto it = known_.find(texture.get());
    // Comparing the locked pointer, not just the address, rules out a new texture at a reused
    // address: the expired entry locks to null, which differs from the non-null texture callers
    // pass.
    return it != known_.end() && it->second.texture.lock() == texture;
}

std::shared_ptr<engine::Texture> RecordingGraphics::Sprite(const std::string& path, int pixelWidth, int pixelHeight) {
    auto texture = inner_.Sprite(path, pixelWidth, pixelHeight);
    // Most calls are cache hits of a texture already known: nothing to copy then.
    if (!texture || IsKnown(texture)) return texture;
    TextureSource source;
    source.sprite = path;
    // This is the size asked for; RecordTexture stores the texture's actual size with each call,
    // and the two may differ.
    source.width = pixelWidth;
    source.height = pixelHeight;
    Remember(texture, std::move(source));
    return texture;
}

std::shared_ptr<engine::Texture> RecordingGraphics::Text(const std::string& utf8, const engine::TextStyle& style) {
    auto texture = inner_.Text(utf8, style);
    if (!texture || IsKnown(texture)) return texture;
    TextureSource source;
    source.isText = true;
    source.text = utf8;
    source.style = style;
    Remember(texture, std::move(source));
    return texture;
}

DrawCall* RecordingGraphics::Record(DrawCall::Kind kind) {
    if (!recording_) return nullptr;
    // The returned pointer goes into a vector and is good only until the next call is added, so
    // callers fill it in at once.
    DrawCall& call = frame_.calls.emplace_back();
    call.kind = kind;
    return &call;
}

DrawCall* RecordingGraphics::RecordTexture(DrawCall::Kind kind, const engine::Texture& texture) {
    if (!recording_) return nullptr;
    // The source is looked up before a call is added, so an unknown texture raises the count
    // without leaving a half-filled entry in the frame.
    const int source = SourceIndex(texture);
    if (source < 0) {
        ++frame_.unknownTextures;
        return nullptr;
    }
    DrawCall* call = Record(kind);
    call->source = source;
    call->textureWidth = texture.Width();
    call->textureHeight = texture.Height();
    return call;
}

void RecordingGraphics::DrawTexture(const engine::Texture& texture, const engine::Rect& dst, engine::Color tint,
                                    float rotationDegrees, engine::Vec2 pivot, bool flipX, bool flipY) {
    // The real draw comes first and does not depend on recording, so the picture is the same
    // either way.
    inner_.DrawTexture(texture, dst, tint, rotationDegrees, pivot, flipX, flipY);
    if (DrawCall* call = RecordTexture(DrawCall::Kind::Texture, texture)) {
        call->dst = dst;
        call->color = tint;
        call->rotation = rotationDegrees;
        call->pivot = pivot;
        call->flipX = flipX;
        call->flipY = flipY;
    }
}

void RecordingGraphics::DrawTexturePart(const engine::Texture& texture, const engine::Rect& src,
                                        const engine::Rect& dst, engine::Color tint) {
    inner_.DrawTexturePart(texture, src, dst, tint);
    if (DrawCall* call = RecordTexture(DrawCall::Kind::TexturePart, texture)) {
        call->src = src;
        call->dst = dst;
        call->color = tint;
    }
}

void RecordingGraphics::FillRect(const engine::Rect& rect, engine::Color color) {
    inner_.FillRect(rect, color);
    if (DrawCall* call = Record(DrawCall::Kind::Fill)) {
        call->dst = rect;
        call->color = color;
    }
}

void RecordingGraphics::PushClip(const engine::Rect& rect) {
    inner_.PushClip(rect);
    if (DrawCall* call = Record(DrawCall::Kind::PushClip)) call->dst = rect;
}

void RecordingGraphics::PopClip() {
    inner_.PopClip();
    // There is nothing to fill in; the entry's place in the list is what ends the matching
    // PushClip on replay.
    Record(DrawCall::Kind::PopClip);
}

void RecordingGraphics::Clear(engine::Color color) {
    inner_.Clear(color);
    if (DrawCall* call = Record(DrawCall::Kind::Clear)) call->color = color;
}

}  // namespace zorvalebench
