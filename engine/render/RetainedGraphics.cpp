// Frame recording, the comparison with the previous frame, damage regions and their submission.
//
// Exactness: a region is cleared (or copied back from the layer) and every recorded draw touching it is
// drawn again, in order, clipped to it, so each of its pixels sees the same operations as in a full
// frame. Unscaled copies and fills are clipped pixel for pixel by SDL's software renderer; scaled,
// rotated or flipped copies sample differently once cut, so a region that cuts one grows to hold all of
// it. The layer holds the unchanged bottom of the frame (the background, which is drawn scaled) so
// regions need not grow around it.
#include "engine/render/RetainedGraphics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Beyond the float rectangle: SDL truncates positions to whole pixels, and a turned copy's surface is a
// pixel or two larger than its exact bounds.
constexpr float kMargin = 2.f;
constexpr float kTurnedMargin = 4.f;
// Regions this close are drawn as one: the per-region cost outweighs a few extra pixels.
constexpr int kMergeSlack = 8;

using Box = RetainedGraphics::Box;

Box Union(const Box& a, const Box& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
bool Intersects(const Box& a, const Box& b, int slack = 0) {
    return !a.Empty() && !b.Empty() && a.x0 < b.x1 + slack && b.x0 < a.x1 + slack && a.y0 < b.y1 + slack &&
           b.y0 < a.y1 + slack;
}
bool Contains(const Box& outer, const Box& inner) {
    return inner.x0 >= outer.x0 && inner.x1 <= outer.x1 && inner.y0 >= outer.y0 && inner.y1 <= outer.y1;
}
Box Intersect(const Box& a, const Box& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}
Rect ToRect(const Box& b) {
    return {float(b.x0), float(b.y0), float(b.x1 - b.x0), float(b.y1 - b.y0)};
}
int Floor(float v) { return static_cast<int>(std::clamp(std::floor(v), -1e6f, 1e6f)); }
int Ceil(float v) { return static_cast<int>(std::clamp(std::ceil(v), -1e6f, 1e6f)); }

// The clip as the backend rounds it: outward to whole pixels.
Box ClipBox(const Rect& c) { return {Floor(c.x), Floor(c.y), Ceil(c.xMax()), Ceil(c.yMax())}; }

// A scaled copy the backend draws in one piece: the whole destination, as SDL truncates it to whole
// pixels, lies on the screen and inside the clip, so no edge cuts it in a full frame.
// Measured from the screen's top-left corner, as the backend places it (the screen's margins are whole
// pixels, so this truncates as the backend does).
bool WholeOnScreen(const Rect& screen, const Rect& dst, const std::optional<Rect>& clip, int& w, int& h) {
    const float left = dst.x - screen.x, top = screen.yMax() - (dst.y + dst.height);
    if (!(left >= 0.f && top >= 0.f && dst.width >= 1.f && dst.height >= 1.f)) return false;
    const int x = static_cast<int>(left), y = static_cast<int>(top);
    w = static_cast<int>(dst.width);
    h = static_cast<int>(dst.height);
    if (float(x + w) > screen.width || float(y + h) > screen.height) return false;
    if (!clip) return true;
    const Rect& c = *clip;
    return std::floor(c.x - screen.x) <= float(x) && std::ceil(c.xMax() - screen.x) >= float(x + w) &&
           std::floor(screen.yMax() - c.yMax()) <= float(y) && std::ceil(screen.yMax() - c.y) >= float(y + h);
}

}  // namespace

bool RetainedGraphics::Command::SameDraw(const Command& o) const {
    return kind == o.kind && texture == o.texture && src == o.src && dst == o.dst && tint == o.tint &&
           rotation == o.rotation && pivot == o.pivot && flipX == o.flipX && flipY == o.flipY && clip == o.clip;
}

RetainedGraphics::RetainedGraphics(Graphics& inner) : inner_(inner) {
    cur_.reserve(256);
    prev_.reserve(256);
    clips_.reserve(8);
    regions_.reserve(64);
}

std::shared_ptr<Texture> RetainedGraphics::Sprite(const std::string& path, int pixelWidth, int pixelHeight) {
    return inner_.Sprite(path, pixelWidth, pixelHeight);
}
std::optional<Vec2> RetainedGraphics::SpriteSize(const std::string& path) { return inner_.SpriteSize(path); }
std::shared_ptr<Texture> RetainedGraphics::Text(const std::string& utf8, const TextStyle& style) {
    return inner_.Text(utf8, style);
}

void RetainedGraphics::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    Invalidate();
}

void RetainedGraphics::Invalidate() {
    prevValid_ = false;
    layerValid_ = false;
}

RetainedGraphics::Box RetainedGraphics::ScreenBox() const {
    const Rect b = screen().Bounds();
    return {Floor(b.x), Floor(b.y), Ceil(b.xMax()), Ceil(b.yMax())};
}

void RetainedGraphics::SetScreen(const Screen& screen) {
    if (screen == this->screen()) return;
    Graphics::SetScreen(screen);
    inner_.SetScreen(screen);
    Invalidate();
}

RetainedGraphics::Box RetainedGraphics::Footprint(const Rect& dst, float rotationDegrees, Vec2 pivot,
                                                  const std::optional<Rect>& clip) const {
    float x0 = dst.x, y0 = dst.y, x1 = dst.xMax(), y1 = dst.yMax();
    float margin = kMargin;
    if (rotationDegrees != 0.f) {
        const float px = dst.x + pivot.x * dst.width, py = dst.y + pivot.y * dst.height;
        const float rad = rotationDegrees * 3.14159265358979f / 180.f;
        const float c = std::cos(rad), s = std::sin(rad);
        x0 = y0 = 1e9f;
        x1 = y1 = -1e9f;
        for (float cx : {dst.x, dst.xMax()}) {
            for (float cy : {dst.y, dst.yMax()}) {
                const float dx = cx - px, dy = cy - py;
                const float rx = px + dx * c - dy * s, ry = py + dx * s + dy * c;
                x0 = std::min(x0, rx);
                x1 = std::max(x1, rx);
                y0 = std::min(y0, ry);
                y1 = std::max(y1, ry);
            }
        }
        margin = kTurnedMargin;
    }
    Box b{Floor(x0 - margin), Floor(y0 - margin), Ceil(x1 + margin), Ceil(y1 + margin)};
    b = Intersect(b, ScreenBox());
    if (clip) b = Intersect(b, ClipBox(*clip));
    return b;
}

void RetainedGraphics::PushClip(const Rect& rect) {
    // The same intersection as the backend's nested clips, so a recorded clip is the one it would use.
    clips_.push_back(clips_.empty() ? rect : rect.Intersection(clips_.back()));
}

void RetainedGraphics::PopClip() {
    if (clips_.empty()) {
        Log::Error("PopClip without a matching PushClip");
        return;
    }
    clips_.pop_back();
}

bool RetainedGraphics::LandsOneToOne(int width, int height, const Rect& dst) const {
    // The backend copies a texture unscaled, on whole pixels, whenever its size rounds to the drawn size
    // in output pixels; such a copy clips exactly, a scaled one does not.
    const float s = inner_.OutputScale();
    return std::lround(dst.width * s) == width && std::lround(dst.height * s) == height;
}

void RetainedGraphics::DrawTexture(const Texture& texture, const Rect& dst, Color tint, float rotationDegrees,
                                   Vec2 pivot, bool flipX, bool flipY) {
    if (dst.width <= 0.f || dst.height <= 0.f || tint.a <= 0.f) return;
    Command c;
    c.kind = Kind::Texture;
    c.dst = dst;
    c.src = {0.f, 0.f, float(texture.Width()), float(texture.Height())};
    c.tint = tint;
    c.rotation = rotationDegrees;
    c.pivot = pivot;
    c.flipX = flipX;
    c.flipY = flipY;
    c.clip = TopClip();
    c.bounds = Footprint(dst, rotationDegrees, pivot, c.clip);
    if (c.bounds.Empty()) return;
    const bool scaled = !LandsOneToOne(texture.Width(), texture.Height(), dst);
    c.whole = scaled || rotationDegrees != 0.f || flipX || flipY;
    c.prescalable = scaled && rotationDegrees == 0.f && !flipX && !flipY && WholeOnScreen(screen().Bounds(), dst, c.clip, c.scaledW, c.scaledH);
    c.raw = &texture;
    Record(std::move(c));
}

void RetainedGraphics::DrawTexturePart(const Texture& texture, const Rect& src, const Rect& dst, Color tint) {
    if (dst.width <= 0.f || dst.height <= 0.f || tint.a <= 0.f) return;
    Command c;
    c.kind = Kind::TexturePart;
    c.dst = dst;
    c.src = src;
    c.tint = tint;
    c.clip = TopClip();
    c.bounds = Footprint(dst, 0.f, {}, c.clip);
    if (c.bounds.Empty()) return;
    // The part as the backend rounds it to whole texture pixels.
    const long x0 = std::clamp(std::lround(src.x), 0L, long(texture.Width()));
    const long x1 = std::clamp(std::lround(src.xMax()), 0L, long(texture.Width()));
    const long y0 = std::clamp(std::lround(src.y), 0L, long(texture.Height()));
    const long y1 = std::clamp(std::lround(src.yMax()), 0L, long(texture.Height()));
    if (x1 <= x0 || y1 <= y0) return;
    c.whole = !LandsOneToOne(int(x1 - x0), int(y1 - y0), dst);
    c.prescalable = c.whole && WholeOnScreen(screen().Bounds(), dst, c.clip, c.scaledW, c.scaledH);
    c.raw = &texture;
    Record(std::move(c));
}

void RetainedGraphics::FillRect(const Rect& rect, Color color) {
    if (rect.width <= 0.f || rect.height <= 0.f || color.a <= 0.f) return;
    Command c;
    c.kind = Kind::Fill;
    c.dst = rect;
    c.tint = color;
    c.clip = TopClip();
    c.bounds = Footprint(rect, 0.f, {}, c.clip);
    if (c.bounds.Empty()) return;
    Record(std::move(c));
}

void RetainedGraphics::Record(Command&& c) {
    if (mode_ == Mode::Recording && c.kind != Kind::Fill) {
        c.texture = c.raw->weak_from_this().lock();
        if (!c.texture) SwitchToDirect("a texture not held by a shared pointer");
    }
    if (mode_ == Mode::Recording) {
        cur_.push_back(std::move(c));
        return;
    }
    // Outside a frame, or drawing straight through: the target changes behind the recording.
    if (mode_ == Mode::Idle) Invalidate();
    Forward(c);
    building_.commandsDrawn += 1;
}

void RetainedGraphics::SwitchToDirect(const char* why) {
    if (!reportedUnshared_) {
        reportedUnshared_ = true;
        Log::Error(std::string("RetainedGraphics draws frames in full from now on where it is given ") + why);
    }
    // What was recorded so far is drawn at once; the rest of the frame goes straight through.
    inner_.Clear(curClear_);
    for (const Command& c : cur_) Forward(c);
    building_.commandsDrawn += static_cast<int>(cur_.size());
    building_.pixelsRedrawn = ScreenArea();
    cur_.clear();
    mode_ = Mode::Direct;
    Invalidate();
}

void RetainedGraphics::Clear(Color color) {
    if (!clips_.empty()) {
        Log::Error("A frame started with " + std::to_string(clips_.size()) + " clip rectangles still pushed");
        clips_.clear();
    }
    ResetInnerClip();
    // A frame that was started and never ended never reached the target: the target still shows prev_.
    if (mode_ == Mode::Direct) Invalidate();
    cur_.clear();
    building_ = {};
    const bool retain = enabled_ && (!retainCheck_ || retainCheck_());
    if (!retain) {
        mode_ = Mode::Direct;
        Invalidate();
        inner_.Clear(color);
        building_.pixelsRedrawn = ScreenArea();
        return;
    }
    mode_ = Mode::Recording;
    curClear_ = color;
}

void RetainedGraphics::SetInnerClip(const Box* region, const std::optional<Rect>& clip) {
    if (region != innerRegion_) {
        while (innerDepth_ > 0) {
            inner_.PopClip();
            --innerDepth_;
        }
        innerClip_.reset();
        innerRegion_ = region;
        if (region) {
            inner_.PushClip(ToRect(*region));
            ++innerDepth_;
        }
    }
    if (clip != innerClip_) {
        if (innerClip_) {
            inner_.PopClip();
            --innerDepth_;
        }
        innerClip_ = clip;
        if (clip) {
            inner_.PushClip(*clip);
            ++innerDepth_;
        }
    }
}

void RetainedGraphics::ResetInnerClip() {
    while (innerDepth_ > 0) {
        inner_.PopClip();
        --innerDepth_;
    }
    innerRegion_ = nullptr;
    innerClip_.reset();
}

void RetainedGraphics::Forward(const Command& c) {
    SetInnerClip(innerRegion_, c.clip);
    switch (c.kind) {
        case Kind::Texture:
            inner_.DrawTexture(*c.raw, c.dst, c.tint, c.rotation, c.pivot, c.flipX, c.flipY);
            break;
        case Kind::TexturePart:
            inner_.DrawTexturePart(*c.raw, c.src, c.dst, c.tint);
            break;
        case Kind::Fill:
            inner_.FillRect(c.dst, c.tint);
            break;
    }
}

void RetainedGraphics::SubmitFull(size_t from, bool fromLayer) {
    ResetInnerClip();
    if (fromLayer) inner_.DrawLayer(ToRect(ScreenBox()));
    else inner_.Clear(curClear_);
    for (size_t i = from; i < cur_.size(); ++i) Forward(cur_[i]);
    ResetInnerClip();
    building_.commandsDrawn += static_cast<int>(cur_.size() - from);
    building_.pixelsRedrawn = ScreenArea();
}

void RetainedGraphics::SubmitRegions(size_t from, bool fromLayer) {
    ResetInnerClip();
    const Color background = curClear_.WithAlpha(1.f);
    for (const Box& r : regions_) {
        SetInnerClip(&r, std::nullopt);
        if (fromLayer) inner_.DrawLayer(ToRect(r));
        else inner_.FillRect(ToRect(r), background);
        for (size_t i = from; i < cur_.size(); ++i) {
            const Command& c = cur_[i];
            if (!Intersects(c.bounds, r)) continue;
            if (c.whole && !Contains(r, c.bounds)) DrawPrescaled(c);
            else Forward(c);
            ++building_.commandsDrawn;
        }
        building_.pixelsRedrawn += r.Area();
    }
    ResetInnerClip();
    building_.regions = static_cast<int>(regions_.size());
}

void RetainedGraphics::AddDamage(const Box& b) {
    if (!b.Empty()) regions_.push_back(b);
}

bool RetainedGraphics::GrowAndMerge(size_t from) {
    bool changed = true;
    while (changed) {
        changed = false;
        for (size_t i = 0; i < regions_.size(); ++i) {
            for (size_t j = i + 1; j < regions_.size();) {
                if (Intersects(regions_[i], regions_[j], kMergeSlack)) {
                    regions_[i] = Union(regions_[i], regions_[j]);
                    regions_[j] = regions_.back();
                    regions_.pop_back();
                    changed = true;
                    j = i + 1;
                } else {
                    ++j;
                }
            }
        }
        while (regions_.size() > static_cast<size_t>(kMaxRegions)) {
            // Merge the pair that adds the fewest pixels.
            size_t bi = 0, bj = 1;
            int64_t best = INT64_MAX;
            for (size_t i = 0; i < regions_.size(); ++i)
                for (size_t j = i + 1; j < regions_.size(); ++j) {
                    int64_t grow = Union(regions_[i], regions_[j]).Area() - regions_[i].Area() - regions_[j].Area();
                    if (grow < best) best = grow, bi = i, bj = j;
                }
            regions_[bi] = Union(regions_[bi], regions_[bj]);
            regions_[bj] = regions_.back();
            regions_.pop_back();
            changed = true;
        }
        for (Box& r : regions_) {
            for (size_t i = from; i < cur_.size(); ++i) {
                Command& c = cur_[i];
                if (c.whole && Intersects(r, c.bounds) && !Contains(r, c.bounds) && !EnsurePrescaled(c)) {
                    r = Union(r, c.bounds);
                    changed = true;
                }
            }
        }
    }
    int64_t area = 0;
    for (const Box& r : regions_) area += r.Area();
    return static_cast<float>(area) <= kMaxDamageShare * static_cast<float>(ScreenArea());
}

bool RetainedGraphics::EnsurePrescaled(Command& c) {
    if (!c.prescalable) return false;
    if (c.scaled) return true;
    for (PrescaledEntry& e : prescaled_) {
        if (e.source == c.raw && e.src == c.src && e.width == c.scaledW && e.height == c.scaledH) {
            e.lastUse = frameNumber_;
            c.scaled = e.scaled;
            return c.scaled != nullptr;
        }
    }
    // A copy the backend cannot make is remembered too, so it is not asked for every frame; the region
    // grows around that draw instead.
    auto scaled = inner_.Prescaled(*c.raw, c.src, c.scaledW, c.scaledH);
    if (prescaled_.size() >= kMaxPrescaled) {
        auto oldest = std::min_element(prescaled_.begin(), prescaled_.end(),
                                       [](const PrescaledEntry& a, const PrescaledEntry& b) { return a.lastUse < b.lastUse; });
        prescaled_.erase(oldest);
    }
    prescaled_.push_back({c.raw, c.texture, c.src, c.scaledW, c.scaledH, scaled, frameNumber_});
    c.scaled = std::move(scaled);
    return c.scaled != nullptr;
}

void RetainedGraphics::DrawPrescaled(const Command& c) {
    // Same left and top edge as the scaled copy, so the backend truncates it to the same pixels.
    const float top = c.dst.y + c.dst.height;
    const float h = static_cast<float>(c.scaledH);
    SetInnerClip(innerRegion_, c.clip);
    inner_.DrawTexture(*c.scaled, {c.dst.x, top - h, static_cast<float>(c.scaledW), h}, c.tint);
}

void RetainedGraphics::Finish(FrameStats::Kind kind) {
    building_.kind = kind;
    last_ = building_;
    building_ = {};
}

void RetainedGraphics::EndFrame() {
    if (mode_ == Mode::Idle) {
        inner_.EndFrame();
        return;
    }
    if (mode_ == Mode::Direct) {
        ResetInnerClip();
        mode_ = Mode::Idle;
        Invalidate();
        Finish(FrameStats::Kind::PassThrough);
        inner_.EndFrame();
        return;
    }
    mode_ = Mode::Idle;
    ++frameNumber_;
    // Scaled copies not used for a second go (their source texture with them).
    std::erase_if(prescaled_, [this](const PrescaledEntry& e) { return e.lastUse + 60 < frameNumber_; });
    if (!clips_.empty()) {
        Log::Error("A frame ended with " + std::to_string(clips_.size()) + " clip rectangles still pushed");
        clips_.clear();
    }
    const size_t n = cur_.size(), m = prev_.size(), common = std::min(n, m);
    FrameStats::Kind kind = FrameStats::Kind::Full;
    if (!prevValid_ || !(curClear_ == prevClear_)) {
        SubmitFull(0, false);
        layerValid_ = false;
    } else {
        size_t first = 0;
        while (first < common && cur_[first].SameDraw(prev_[first])) ++first;
        if (n == m && first == n) {
            kind = FrameStats::Kind::Unchanged;
        } else {
            const bool layerHolds = layerValid_ && first >= layerCount_;
            if (!layerHolds) layerValid_ = false;
            ++framesSinceLayer_;
            lowestFirstSinceLayer_ = std::min(lowestFirstSinceLayer_, first);
            // Drawn again at once when a change reaches into it; raised only when the first change has
            // stayed higher for a while, so a busy frame does not pay for a layer it cannot use.
            size_t target = first;
            bool rebuild = layerUsable_ && first > 0 && !layerValid_;
            if (!rebuild && layerUsable_ && layerValid_ && framesSinceLayer_ >= kLayerSettleFrames &&
                lowestFirstSinceLayer_ > layerCount_) {
                rebuild = true;
                target = lowestFirstSinceLayer_;
            }
            if (rebuild && inner_.BeginLayer()) {
                inner_.Clear(curClear_);
                for (size_t i = 0; i < target; ++i) Forward(cur_[i]);
                ResetInnerClip();
                inner_.EndLayer();
                layerValid_ = true;
                layerCount_ = target;
                framesSinceLayer_ = 0;
                lowestFirstSinceLayer_ = SIZE_MAX;
                building_.layerBuilt = true;
                SubmitFull(target, true);
            } else {
                if (rebuild) {
                    layerUsable_ = false;
                    layerValid_ = false;
                }
                const size_t from = layerValid_ ? layerCount_ : 0;
                regions_.clear();
                size_t suffix = 0;
                while (suffix < common - first && cur_[n - 1 - suffix].SameDraw(prev_[m - 1 - suffix])) ++suffix;
                if (n == m) {
                    for (size_t i = first; i < n - suffix; ++i) {
                        if (cur_[i].SameDraw(prev_[i])) continue;
                        AddDamage(cur_[i].bounds);
                        AddDamage(prev_[i].bounds);
                    }
                } else {
                    for (size_t i = first; i < n - suffix; ++i) AddDamage(cur_[i].bounds);
                    for (size_t i = first; i < m - suffix; ++i) AddDamage(prev_[i].bounds);
                }
                if (regions_.empty()) {
                    kind = FrameStats::Kind::Unchanged;  // what changed draws nothing
                } else if (GrowAndMerge(from)) {
                    kind = FrameStats::Kind::Partial;
                    SubmitRegions(from, layerValid_);
                } else {
                    SubmitFull(from, layerValid_);
                }
            }
        }
    }
    std::swap(prev_, cur_);
    cur_.clear();
    prevClear_ = curClear_;
    prevValid_ = true;
    Finish(kind);
    inner_.EndFrame();
}

}  // namespace engine
