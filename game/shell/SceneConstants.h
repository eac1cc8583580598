// Numbers and paths that the scene builders and the feature folders must agree on. It sits below both,
// so a feature never includes the scene-building folder to read them.
#pragma once

namespace Zorvale {

struct SceneConstants {
    // UI canvases of the scenes draw below every popup (popups sort from 0 up).
    static constexpr int kSceneCanvasOrder = -10;
    // Resource path prefixes of the pet shape and effect templates, followed by the asset's id.
    static constexpr const char* kShapePath = "Pets/";
    static constexpr const char* kEffectPath = "Effects/";
};

}  // namespace Zorvale
