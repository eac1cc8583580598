// The empty-window floor for a start with --render: SDL video started exactly as the game's offscreen mode
// starts it (offscreen driver, no EGL, a hidden 720 x 1280 window, the software renderer), one frame
// cleared and presented, then everything closed again.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

int main() {
    // As the game does: the offscreen driver would otherwise load the system's EGL for the window.
    if (!std::getenv("SDL_VIDEO_EGL_DRIVER")) ::setenv("SDL_VIDEO_EGL_DRIVER", "none", 0);
    SDL_SetHint("SDL_VIDEODRIVER", "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "Cannot start SDL video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Zorvale", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 720, 1280,
                                          SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "Cannot open the window and renderer: %s\n", SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0x9E, 0xD8, 0xF0, 0xFF);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    SDL_Quit();
    return 0;
}
