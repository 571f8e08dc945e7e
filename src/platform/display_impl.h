// The inside of the window that its variants (display_desktop.cpp,
// display_web.cpp) share: what they hold, and the frame's texture, which
// display.cpp makes, fills and shows for all of them.
#pragma once

#include "platform/display.h"
#include "sdl_handles.h"

#include <SDL.h>

#include <cstdint>
#include <string>

namespace brimvale::platform {

// The format of every frame and picture: 32-bit, no alpha. The streaming
// texture that shows the frame uses the same, so presenting is one copy.
inline constexpr std::uint32_t frame_format = SDL_PIXELFORMAT_RGB888;

struct Display::Impl {
    WindowPtr window;
    RendererPtr renderer;
    TexturePtr texture;
    int frame_width = 0, frame_height = 0;
    // Frames left to look for the window manager's frame sizes on the
    // desktop; a window manager that draws no frame never tells them. A page
    // has no window manager's frame: none.
    int decoration_checks_left = 0;

    // What each variant does to its window before a frame is shown.
    void before_present();

    // The last step of opening the window, once `renderer` is made: the
    // texture that shows the frame, `width` by `height` pixels. From then on
    // pictures can be converted to display_format(). Throws FatalError that
    // starts with `failure` when the texture cannot be made.
    void make_frame_texture(int width, int height, const std::string& failure);
};

}  // namespace brimvale::platform
