// The least an SDL program does to show something: opens a window of the
// game's size, presents one green frame with the same kind of renderer and
// ends at once. The yardstick for the game's own start-up.
#include <SDL.h>

#include <cstdlib>

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1000, 992, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) return 1;
    SDL_SetRenderDrawColor(renderer, 102, 204, 10, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    std::_Exit(0);
}
