// The one place the game's application is made.
#include "game/scenes/ZVRunner.h"

namespace Zorvale {

std::unique_ptr<ZVGame> ZVRunner::CreateApp() {
    auto game = KLOFramework::MVC::AppBase::Create<ZVGame>(*store_);
    myGame = game.get();
    return game;
}

}  // namespace Zorvale
