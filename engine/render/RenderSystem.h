// Draws the world each frame: collects the enabled sprite renderers of the active hierarchy, sorts them
// by layer, sorting group, order and hierarchy, draws them through the main camera, then runs the
// overlay passes (screen-space canvases) in their order.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

class Camera;
class Engine;
class GameObject;
class Graphics;
class SpriteRenderer;

class RenderSystem {
public:
    struct Stats {
        int spritesDrawn = 0;
        int spritesCulled = 0;  // off screen or without a texture
        int overlayPasses = 0;
    };

    // With installHook the system renders in the engine's Render phase of every frame; tests and tools
    // that want to draw on demand pass false and call Render() themselves.
    RenderSystem(Engine& engine, Graphics& graphics, bool installHook = true);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    void Render();

    // Passes run after the sprites, lowest order first; equal orders run in the order they were added.
    // Returns an id for RemoveOverlayPass. A pass may remove passes (itself included) while it runs.
    int AddOverlayPass(int order, std::function<void(Graphics&)> pass);
    void RemoveOverlayPass(int id);

    // The colour the frame starts with when there is no main camera (else the camera's background).
    void SetClearColor(Color c) { clearColor_ = c; }
    Color ClearColor() const { return clearColor_; }

    const Stats& LastStats() const { return stats_; }
    Graphics& graphics() { return graphics_; }

    // The raster size asked of the backend for a sprite drawn at `outputPixels`: that size rounded, so the
    // raster lands 1 : 1 (sizes in motion are SpriteRaster's business).
    static int RasterSize(float outputPixels);

    // Sorting groups nest this deep; deeper groups sort as plain children of the deepest one.
    static constexpr int kMaxSortLevels = 4;

private:
    struct SortLevel {
        int layer = 0;
        int order = 0;
        uint32_t index = 0;  // hierarchy order of the unit (renderer's or group's object)
    };
    struct Item {
        std::array<SortLevel, kMaxSortLevels> levels{};
        int depth = 0;
        SpriteRenderer* renderer = nullptr;
    };
    struct Pass {
        int id;
        int order;
        std::function<void(Graphics&)> fn;
        bool removed = false;
    };

    void Insert(Pass pass);
    void Collect(GameObject& go);
    void Draw(SpriteRenderer& r, const Camera& camera);
    static bool Less(const Item& a, const Item& b);

    Engine& engine_;
    Graphics& graphics_;
    int hookId_ = 0;
    Color clearColor_ = Color::Black();
    Stats stats_;

    std::vector<Item> items_;
    std::array<SortLevel, kMaxSortLevels> groupStack_{};
    int groupDepth_ = 0;
    uint32_t visitIndex_ = 0;

    std::vector<Pass> passes_;
    int nextPassId_ = 1;
    bool passesDirty_ = false;
    bool runningPasses_ = false;
    std::vector<Pass> addedWhileRunning_;
    bool warnedNoCamera_ = false;
};

}  // namespace engine
