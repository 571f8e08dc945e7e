// Windows and the web page: showing a window never waits for a window manager.
#include "platform/window_show.h"

#include <SDL.h>

namespace brimvale::platform {

void show_window(SDL_Window* window) { SDL_ShowWindow(window); }

}  // namespace brimvale::platform
