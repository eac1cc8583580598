// The game's three scenes, and the one start-up registration of every feature's templates. The start
// scene holds the runner with the managers that survive scene loads (popups, audio, battle controller)
// and the loading view; the training and battle scenes each hold their camera and their UI canvas.
#pragma once

#include <memory>
#include <string>

#include "game/shell/AdsMode.h"

namespace engine {
class Engine;
class PreferenceStore;
}  // namespace engine

namespace Zorvale {


class GameScenes {
public:
    static constexpr const char* kStartScene = "start";

    // What the program chose for the game; read each time the start scene is built, so a change (the
    // "ads" script step) reaches the ads manager of a restarted game too.
    struct Settings {
        AdsMode adsMode = AdsMode::Ready;
    };

    // Registers every feature's templates (once: they stay on the engine across restarts) and the
    // scenes. The store outlives the engine's scenes: the runner builds the game on it every time the
    // start scene loads, and that scene's popup manager starts from the features' catalogue.
    static void Register(engine::Engine& engine, engine::PreferenceStore& store,
                         std::shared_ptr<const Settings> settings = nullptr);

    // Stops the game and starts it again on the same store: every object goes (hooks run), then the
    // start scene is built afresh, which makes a new ZVGame that reads the store.
    static void Restart(engine::Engine& engine);

    // Destroys every object at once, hooks running: the scene's objects, then those that survive scene
    // loads. A destroy hook may take other roots with it or make new ones; both are handled. Shared by
    // Restart and the program's shutdown.
    static void DestroyAll(engine::Engine& engine);
};

}  // namespace Zorvale
