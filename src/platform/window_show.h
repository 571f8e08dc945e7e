// Showing the game's window once it is made.
#pragma once

struct SDL_Window;

namespace brimvale::platform {

// Shows a window made with SDL_WINDOW_HIDDEN, as SDL_ShowWindow() does. On
// X11, SDL waits for the window's map event without a limit, and a window
// manager that starts (or replaces another) at that moment can take the map
// request and never act on it: the game would wait for good with no window.
// There, a short-lived thread asks again when the wait lasts, so the window
// shows; elsewhere this is SDL_ShowWindow() itself.
void show_window(SDL_Window* window);

}  // namespace brimvale::platform
