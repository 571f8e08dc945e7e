// Reading a picture's pixels as SDL stores them: one pixel's stored value,
// and whether a picture shows anything at all.
#pragma once

#include <SDL.h>

namespace brimvale {

// The pixel at (`x`, `y`), inside the picture, as stored in the picture's own
// format. Reading a run-length encoded picture decodes it first, at every call:
// copy a large one with SDL_ConvertSurface before reading it pixel by pixel.
Uint32 read_pixel(SDL_Surface* surface, int x, int y);

// Whether some pixel's alpha is above `threshold`: with the default, whether
// any pixel shows at all.
bool has_ink(SDL_Surface* surface, Uint8 threshold = 0);

}  // namespace brimvale
