// The window in a web page: SDL's window is the page's canvas, kept at exactly
// the frame's size. The page scales the canvas to the browser window (crisp,
// letterboxed) and owns full screen, so none of that happens here.
#include "platform/display.h"

#include "sdl_handles.h"
#include "types.h"

#include <SDL.h>
#include <emscripten.h>

namespace brimvale::platform {

namespace {

std::uint32_t open_display_format = SDL_PIXELFORMAT_UNKNOWN;

}  // namespace

struct Display::Impl {
    WindowPtr window;
    SDL_Surface* canvas = nullptr;  // the window's own surface, freed with the window
};

Display::Display(int frame_width, int frame_height, const std::string& caption) : impl_(std::make_unique<Impl>()) {
    impl_->window.reset(SDL_CreateWindow(caption.c_str(), 0, 0, frame_width, frame_height, 0));
    if (!impl_->window) throw FatalError(std::string("cannot open the window: ") + SDL_GetError());
    // The canvas's pixels go straight to the page (no WebGL): the frames and
    // pictures take its format, so presenting is one plain copy.
    impl_->canvas = SDL_GetWindowSurface(impl_->window.get());
    if (!impl_->canvas) throw FatalError(std::string("cannot draw on the page: ") + SDL_GetError());
    open_display_format = impl_->canvas->format->format;
}

Display::~Display() { open_display_format = SDL_PIXELFORMAT_UNKNOWN; }

void Display::present(SDL_Surface* frame) {
    SDL_BlitSurface(frame, nullptr, impl_->canvas, nullptr);
    SDL_UpdateWindowSurface(impl_->window.get());
}

// The page shows its own icon.
void Display::set_icon(SDL_Surface*) {}

// The browser's full screen, asked for by the page (web/page.js), which keeps
// the frame letterboxed and crisp there too.
void Display::toggle_full_screen() {
    EM_ASM({
        if (Module.toggleFullScreen) Module.toggleFullScreen();
    });
}

bool Display::full_screen() const { return EM_ASM_INT({ return document.fullscreenElement ? 1 : 0; }) != 0; }

std::uint32_t display_format() {
    if (open_display_format == SDL_PIXELFORMAT_UNKNOWN)
        throw FatalError("cannot convert a picture to the display's format: no window is open");
    return open_display_format;
}

}  // namespace brimvale::platform
