// Entry point: the engine's headless self-check until the game's own start-up replaces it.
#include <cstdio>

#include "engine/core/Engine.h"

int main() {
    engine::Engine engine;
    for (int i = 0; i < 10; ++i) engine.Tick(1.f / 60.f);
    std::printf("Zorvale engine %s: %lld frames ticked\n", ZORVALE_VERSION,
                static_cast<long long>(engine.time().frameCount));
    return 0;
}
