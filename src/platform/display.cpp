// What the window does the same on the desktop and in a web page: the frame's
// texture, showing the frame, and the display's pixel format.
#include "platform/display.h"

#include "platform/display_impl.h"
#include "platform/seams.h"
#include "types.h"

namespace brimvale::platform {

void Display::Impl::make_frame_texture(int width, int height, const std::string& failure) {
    texture.reset(SDL_CreateTexture(renderer.get(), frame_format, SDL_TEXTUREACCESS_STREAMING, width, height));
    if (!texture) throw FatalError(failure + SDL_GetError());
    open_devices().display_format = frame_format;
}

Display::~Display() { open_devices().display_format = SDL_PIXELFORMAT_UNKNOWN; }

// The frame fills the renderer's logical size; where the window's shape
// differs, the black clear shows as the letterbox's bars.
void Display::present(SDL_Surface* frame) {
    impl_->before_present();
    SDL_UpdateTexture(impl_->texture.get(), nullptr, frame->pixels, frame->pitch);
    SDL_SetRenderDrawColor(impl_->renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(impl_->renderer.get());
    SDL_RenderCopy(impl_->renderer.get(), impl_->texture.get(), nullptr, nullptr);
    SDL_RenderPresent(impl_->renderer.get());
}

std::uint32_t display_format() {
    const std::uint32_t format = open_devices().display_format;
    if (format == SDL_PIXELFORMAT_UNKNOWN)
        throw FatalError("cannot convert a picture to the display's format: no window is open");
    return format;
}

}  // namespace brimvale::platform
