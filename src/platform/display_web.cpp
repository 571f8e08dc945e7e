// The window in a web page: SDL's window is the page's canvas, kept at exactly
// the frame's size. The page scales the canvas to the browser window (crisp,
// letterboxed) and owns full screen, so none of that happens here.
#include "platform/display.h"

#include "platform/display_impl.h"
#include "sdl_handles.h"
#include "types.h"

#include <SDL.h>
#include <emscripten.h>

namespace brimvale::platform {

// Through WebGL where the browser has it (SDL's choice): uploading the frame
// as a texture costs the page's main thread less than drawing it into a 2D
// canvas, which SDL's renderer falls back to otherwise. A page never starts
// in full screen: browsers allow it only on the player's own key or click.
Display::Display(int frame_width, int frame_height, const std::string& caption, bool)
    : impl_(std::make_unique<Impl>()) {
    // An OpenGL window from the start: SDL's WebGL renderer would otherwise
    // make the window anew, and every window SDL makes resizes the canvas
    // twice, which costs the page's start a reallocation of the WebGL frame
    // each time. Without WebGL SDL still draws into a 2D canvas.
    impl_->window.reset(SDL_CreateWindow(caption.c_str(), 0, 0, frame_width, frame_height, SDL_WINDOW_OPENGL));
    if (!impl_->window) throw FatalError(std::string("cannot open the window: ") + SDL_GetError());
    impl_->renderer.reset(SDL_CreateRenderer(impl_->window.get(), -1, 0));
    if (!impl_->renderer) throw FatalError(std::string("cannot draw on the page: ") + SDL_GetError());
    impl_->frame_width = frame_width;
    impl_->frame_height = frame_height;
    impl_->make_frame_texture(frame_width, frame_height, "cannot create the page's frame: ");
}

// The page keeps the canvas at the frame's size and fits it to the browser.
void Display::Impl::before_present() {}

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

}  // namespace brimvale::platform
