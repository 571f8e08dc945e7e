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

// As on the desktop: 32-bit without alpha, the frame texture's format too.
constexpr std::uint32_t frame_format = SDL_PIXELFORMAT_RGB888;

}  // namespace

struct Display::Impl {
    WindowPtr window;
    RendererPtr renderer;
    TexturePtr texture;
};

// Through WebGL where the browser has it (SDL's choice): uploading the frame
// as a texture costs the page's main thread less than drawing it into a 2D
// canvas, which SDL's renderer falls back to otherwise. A page never starts
// in full screen: browsers allow it only on the player's own key or click.
Display::Display(int frame_width, int frame_height, const std::string& caption, bool)
    : impl_(std::make_unique<Impl>()) {
    impl_->window.reset(SDL_CreateWindow(caption.c_str(), 0, 0, frame_width, frame_height, 0));
    if (!impl_->window) throw FatalError(std::string("cannot open the window: ") + SDL_GetError());
    impl_->renderer.reset(SDL_CreateRenderer(impl_->window.get(), -1, 0));
    if (!impl_->renderer) throw FatalError(std::string("cannot draw on the page: ") + SDL_GetError());
    impl_->texture.reset(SDL_CreateTexture(impl_->renderer.get(), frame_format, SDL_TEXTUREACCESS_STREAMING,
                                           frame_width, frame_height));
    if (!impl_->texture) throw FatalError(std::string("cannot create the page's frame: ") + SDL_GetError());
    open_display_format = frame_format;
}

Display::~Display() { open_display_format = SDL_PIXELFORMAT_UNKNOWN; }

void Display::present(SDL_Surface* frame) {
    SDL_UpdateTexture(impl_->texture.get(), nullptr, frame->pixels, frame->pitch);
    SDL_RenderCopy(impl_->renderer.get(), impl_->texture.get(), nullptr, nullptr);
    SDL_RenderPresent(impl_->renderer.get());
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
