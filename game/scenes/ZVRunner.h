// The start scene's runner: survives scene loads, makes the one ZVGame on the store it was given and
// ticks it every frame.
#pragma once

#include <memory>

#include "framework/mvc/AppRunner.h"
#include "game/shell/ZVGame.h"

namespace engine {
class PreferenceStore;
}

namespace Zorvale {

class ZVRunner : public KLOFramework::MVC::AppRunner<ZVGame> {
public:
    // The store outlives the runner (the program's host owns it).
    explicit ZVRunner(engine::PreferenceStore& store) : store_(&store) {}

    // The application this runner made; owned by the runner's `app`.
    ZVGame* myGame = nullptr;

    ZVGame* GetApp() const { return myGame; }

    // Empties every class-wide announcement of the game, as each run starts: a subscriber of an earlier
    // run that never unsubscribed (or whose object is gone) must not hear the new one. A new class-wide
    // callback belongs in this list.
    static void ClearClassWideEvents();

protected:
    std::unique_ptr<ZVGame> CreateApp() override;

private:
    engine::PreferenceStore* store_;
};

}  // namespace Zorvale
