// The world pass and the overlay passes; the per-frame path reuses its vectors and allocates nothing.
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRaster.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

// Without the hook, hookId_ keeps its 0, which the destructor takes as nothing to remove. The
// hook's lambda captures this, so it must not outlive the object.
RenderSystem::RenderSystem(Engine& engine, Graphics& graphics, bool installHook)
    : engine_(engine), graphics_(graphics) {
    if (installHook) hookId_ = engine_.AddFrameHook(FramePhase::Render, [this] { Render(); });
}

RenderSystem::~RenderSystem() {
    if (hookId_) engine_.RemoveFrameHook(hookId_);
}

int RenderSystem::RasterSize(float outputPixels) { return SpriteRaster::ExactSize(outputPixels); }

// Ids come from one counter for both lists, so the id of a pass still waiting in
// addedWhileRunning_ already works with RemoveOverlayPass.
int RenderSystem::AddOverlayPass(int order, std::function<void(Graphics&)> pass) {
    int id = nextPassId_++;
    if (runningPasses_) {
        // Inserting now could move the pass that is running; it joins after this frame's passes.
        addedWhileRunning_.push_back(Pass{id, order, std::move(pass)});
        return id;
    }
    Insert(Pass{id, order, std::move(pass)});
    return id;
}

void RenderSystem::Insert(Pass pass) {
    // upper_bound lands behind equal orders: adding 10 to orders 0, 10, 20 inserts at position 2,
    // after the existing 10. Render relies on passes_ staying sorted.
    auto at = std::upper_bound(passes_.begin(), passes_.end(), pass.order,
                               [](int o, const Pass& p) { return o < p.order; });
    passes_.insert(at, std::move(pass));
}

void RenderSystem::RemoveOverlayPass(int id) {
    // Only marked: the pass may be the one running.
    for (Pass& p : passes_)
        if (p.id == id) {
            // Erasing here could destroy the function being executed and shift the positions
            // Render is looping over. Render skips marked passes and erases them once its loop is
            // done.
            p.removed = true;
            passesDirty_ = true;
        }
    // Waiting passes are not being run, so they can be erased directly.
    std::erase_if(addedWhileRunning_, [id](const Pass& p) { return p.id == id; });
}

// Compares from the outermost group inward, so a group competes with outsiders by its own layer
// and order. A child of order 100 in a group of order 5 still draws beneath an outside sprite of
// order 6 on the same layer. Visit indices are unique within a frame, so distinct items do not tie
// and the unstable sort stays deterministic.
bool RenderSystem::Less(const Item& a, const Item& b) {
    int n = std::min(a.depth, b.depth);
    for (int i = 0; i < n; ++i) {
        const SortLevel& x = a.levels[static_cast<size_t>(i)];
        const SortLevel& y = b.levels[static_cast<size_t>(i)];
        if (x.layer != y.layer) return x.layer < y.layer;
        if (x.order != y.order) return x.order < y.order;
        if (x.index != y.index) return x.index < y.index;
    }
    return a.depth < b.depth;
}

// Walks depth first, numbering a parent before its children, so at equal layer and order the child
// draws on top. An inactive object hides its whole subtree.
void RenderSystem::Collect(GameObject& go) {
    if (!go.ActiveSelf()) return;
    uint32_t index = visitIndex_++;
    bool pushed = false;
    // One level is kept free for the renderer itself: with four levels, at most three groups are
    // on the stack.
    if (groupDepth_ < kMaxSortLevels - 1)
        if (auto* group = go.GetComponent<SortingGroup>(); group && group->Enabled()) {
            groupStack_[static_cast<size_t>(groupDepth_++)] = {group->SortingLayerIndex(), group->SortingOrder(),
                                                               index};
            pushed = true;
        }
    // The object's own group is already pushed, so its sprite sorts inside that group.
    if (auto* r = go.GetComponent<SpriteRenderer>(); r && r->Enabled() && !r->Sprite().empty()) {
        Item item;
        for (int i = 0; i < groupDepth_; ++i) item.levels[static_cast<size_t>(i)] = groupStack_[static_cast<size_t>(i)];
        item.levels[static_cast<size_t>(groupDepth_)] = {r->SortingLayerIndex(), r->OrderInLayer(), index};
        item.depth = groupDepth_ + 1;
        item.renderer = r;
        items_.push_back(item);
    }
    const auto& children = go.transform().Children();
    for (size_t i = 0; i < children.size(); ++i) Collect(children[i]->gameObject());
    if (pushed) --groupDepth_;
}

void RenderSystem::Draw(SpriteRenderer& r, const Camera& camera) {
    const Color tint = r.GetColor();
    if (tint.A8() == 0) {  // nothing of it would reach the frame
        ++stats_.spritesCulled;
        return;
    }
    if (!r.NaturalSizeKnown()) r.StoreNaturalSize(graphics_.SpriteSize(r.Sprite()));
    Vec2 worldSize;
    // An explicit size is already in world units; the natural size is in pixels and has to be
    // divided.
    if (auto size = r.Size()) worldSize = *size;
    else if (auto natural = r.CachedNaturalSize()) worldSize = *natural / SpriteRenderer::kPixelsPerUnit;
    else {
        ++stats_.spritesCulled;  // missing file: the backend has logged it
        return;
    }
    const Transform& t = r.transform();
    const Vec3 scale = t.LossyScale();
    const float ppu = camera.PixelsPerUnit();
    // A negative scale mirrors, so the size takes its magnitude and the sign goes into the flips
    // below.
    const float w = worldSize.x * ppu * std::fabs(scale.x);
    const float h = worldSize.y * ppu * std::fabs(scale.y);
    const Vec3 centre = camera.WorldToScreenPoint(t.Position());
    // Half the diagonal covers the sprite at any rotation about its centre: 30 x 40 gives 25. The
    // test may keep a sprite just off a corner, but does not drop a visible one.
    const float radius = 0.5f * std::sqrt(w * w + h * h);
    const Rect screen = graphics_.screen().Bounds();
    if (w < 0.5f || h < 0.5f || centre.x + radius < screen.x || centre.x - radius > screen.xMax() ||
        centre.y + radius < screen.y || centre.y - radius > screen.yMax()) {
        ++stats_.spritesCulled;
        return;
    }
    const float out = graphics_.OutputScale();
    // The raster is sized in output pixels, while the destination stays in logical ones.
    const Texture* texture = r.Raster().Acquire(graphics_, r.Sprite(), RasterSize(w * out), RasterSize(h * out));
    if (!texture) {
        ++stats_.spritesCulled;
        return;
    }
    const Rect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    // A flip and a negative scale on the same axis cancel out.
    graphics_.DrawTexture(*texture, dst, tint, t.EulerAngles().z, {0.5f, 0.5f}, r.FlipX() != (scale.x < 0.f),
                          r.FlipY() != (scale.y < 0.f));
    ++stats_.spritesDrawn;
}

void RenderSystem::Render() {
    stats_ = {};
    Camera* camera = Camera::Main();
    // The frame is drawn for the screen the engine has now (a resize is decided before the frame's update).
    if (graphics_.screen() != engine_.screen()) graphics_.SetScreen(engine_.screen());
    graphics_.Clear(camera ? camera->BackgroundColor() : clearColor_);

    // Collecting runs even without a camera, so the warning below appears only when there are
    // sprites to miss.
    items_.clear();
    groupDepth_ = 0;
    visitIndex_ = 0;
    const auto& roots = engine_.Roots();
    for (size_t i = 0; i < roots.size(); ++i) Collect(roots[i]->gameObject());

    if (camera) {
        std::sort(items_.begin(), items_.end(), Less);
        for (const Item& item : items_) Draw(*item.renderer, *camera);
    } else if (!items_.empty() && !warnedNoCamera_) {
        warnedNoCamera_ = true;
        Log::Warning("Sprites are not drawn: there is no main camera");
    }

    // While this is set, passes_ neither grows nor shrinks, so the running function stays in
    // place.
    runningPasses_ = true;
    for (size_t i = 0; i < passes_.size(); ++i) {
        // Tested just before each call, so a pass removed by an earlier one is already skipped
        // this frame.
        if (passes_[i].removed || !passes_[i].fn) continue;
        passes_[i].fn(graphics_);
        ++stats_.overlayPasses;
    }
    runningPasses_ = false;
    if (passesDirty_) {
        std::erase_if(passes_, [](const Pass& p) { return p.removed; });
        passesDirty_ = false;
    }
    if (!addedWhileRunning_.empty()) {
        // Inserted in the order they were added, which keeps equal orders right; they first run in
        // the next frame.
        for (Pass& p : addedWhileRunning_) Insert(std::move(p));
        addedWhileRunning_.clear();
    }
    // A retaining backend decides here what of the frame actually reaches the target.
    graphics_.EndFrame();
}

}  // namespace engine
