// The floor for a headless start: SDL started on its dummy video driver and closed again, nothing else.
#include <SDL.h>

#include <cstdio>

int main() {
    SDL_SetHint("SDL_VIDEODRIVER", "dummy");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "Cannot start SDL video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Quit();
    return 0;
}
