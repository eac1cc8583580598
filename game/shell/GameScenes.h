// The game's three scenes and the templates the shell owns. The start scene holds the runner with the
// managers that survive scene loads (popups, audio, battle controller) and the loading view; the
// training and battle scenes each hold their camera and their UI canvas.
#pragma once

#include <memory>
#include <string>

#include "game/shell/AdsMode.h"

namespace engine {
class Engine;
class PreferenceStore;
}  // namespace engine

namespace Zorvale {

class PopupManager;
class ConfigManager;

class GameScenes {
public:
    static constexpr const char* kStartScene = "start";
    // UI canvases of the scenes draw below every popup (popups sort from 0 up).
    static constexpr int kSceneCanvasOrder = -10;

    // What the program chose for the game; read each time the start scene is built, so a change (the
    // "ads" script step) reaches the ads manager of a restarted game too.
    struct Settings {
        AdsMode adsMode = AdsMode::Ready;
    };

    // Registers the scenes and the popup templates on the engine. The store outlives the engine's
    // scenes: the runner builds the game on it every time the start scene loads.
    static void Register(engine::Engine& engine, engine::PreferenceStore& store,
                         std::shared_ptr<const Settings> settings = nullptr);

    // Stops the game and starts it again on the same store: every object goes (hooks run), then the
    // start scene is built afresh, which makes a new ZVGame that reads the store.
    static void Restart(engine::Engine& engine);

    // Destroys every object at once, hooks running: the scene's objects, then those that survive scene
    // loads. A destroy hook may take other roots with it or make new ones; both are handled. Shared by
    // Restart and the program's shutdown.
    static void DestroyAll(engine::Engine& engine);

    // Fills the popup manager's look-up lists from the tables: a shape template per evolution form,
    // a bullet and an explosion template per id, an icon per pet and a sprite per food level.
    static void FillAssetLists(engine::Engine& engine, PopupManager& popups, const ConfigManager& configs);

    // Where FillAssetLists registers each kind of template, followed by the asset's id.
    static constexpr const char* kShapePath = "Pets/";
    static constexpr const char* kEffectPath = "Effects/";
};

}  // namespace Zorvale
