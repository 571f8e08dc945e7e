// Preloaded into the real game by test_main_window: the font library fails to
// start, as on a system without one, and every window the game opens is
// written down in the file that BRIMVALE_WINDOW_LOG names.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

typedef struct SDL_Window SDL_Window;
typedef SDL_Window* (*CreateWindow)(const char*, int, int, int, int, unsigned);

int TTF_Init(void) { return -1; }

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, unsigned flags) {
    const CreateWindow real = (CreateWindow)dlsym(RTLD_NEXT, "SDL_CreateWindow");
    SDL_Window* window = real(title, x, y, w, h, flags);
    const char* log = getenv("BRIMVALE_WINDOW_LOG");
    FILE* file = window && log ? fopen(log, "a") : NULL;
    if (file) {
        fprintf(file, "%s\n", title);
        fclose(file);
    }
    return window;
}
