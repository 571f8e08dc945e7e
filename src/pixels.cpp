#include "pixels.h"

#include <cstddef>
#include <cstring>

namespace brimvale {

namespace {

// The pixel of a locked picture. Offsets are reckoned in std::ptrdiff_t: a
// large picture's row times its pitch does not fit in an int.
Uint32 stored_pixel(const SDL_Surface* surface, int x, int y) {
    const auto* row = static_cast<const Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    Uint32 value = 0;
    std::memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * surface->format->BytesPerPixel,
                surface->format->BytesPerPixel);
    return value;
}

}  // namespace

Uint32 read_pixel(SDL_Surface* surface, int x, int y) {
    SDL_LockSurface(surface);
    const Uint32 value = stored_pixel(surface, x, y);
    SDL_UnlockSurface(surface);
    return value;
}

bool has_ink(SDL_Surface* surface, Uint8 threshold) {
    SDL_LockSurface(surface);
    bool ink = false;
    for (int y = 0; y < surface->h && !ink; ++y)
        for (int x = 0; x < surface->w && !ink; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(stored_pixel(surface, x, y), surface->format, &r, &g, &b, &a);
            ink = a > threshold;
        }
    SDL_UnlockSurface(surface);
    return ink;
}

}  // namespace brimvale
