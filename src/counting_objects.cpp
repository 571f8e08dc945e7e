#include "counting_objects.h"

#include "platform.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace brimvale {

int to_pixel(double coordinate) { return static_cast<int>(std::floor(coordinate + 0.5)); }

const std::filesystem::path& main_dir() {
    static const std::filesystem::path dir = platform::executable_dir();
    return dir;
}

const std::filesystem::path& data_dir() {
    static const std::filesystem::path dir = main_dir() / "assets";
    return dir;
}

namespace {

// A copy of `source` as 32-bit RGBA, whatever the file's own format.
SurfacePtr as_rgba(SDL_Surface* source) {
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) throw FatalError(std::string("cannot convert a picture: ") + SDL_GetError());
    return rgba;
}

Uint32 read_pixel(SDL_Surface* surface, int x, int y) {
    Uint32 value = 0;
    SDL_LockSurface(surface);
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    std::memcpy(&value, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
    SDL_UnlockSurface(surface);
    return value;
}

}  // namespace

SurfacePtr scale_nearest(SDL_Surface* source, double scale) {
    SurfacePtr rgba = as_rgba(source);
    // A fractional size is cut down to whole pixels, never below one.
    const int width = std::max(1, static_cast<int>(rgba->w * scale));
    const int height = std::max(1, static_cast<int>(rgba->h * scale));
    SurfacePtr scaled(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!scaled) throw FatalError(std::string("cannot scale a picture: ") + SDL_GetError());
    // Each new pixel takes the source pixel under its centre: no smoothing, so
    // an enlargement shows every source pixel as a solid square block.
    for (int y = 0; y < height; ++y) {
        const int sy = std::min(rgba->h - 1, static_cast<int>((y + 0.5) * rgba->h / height));
        const auto* src_row = static_cast<const Uint32*>(rgba->pixels) + sy * (rgba->pitch / 4);
        auto* dst_row = static_cast<Uint32*>(scaled->pixels) + y * (scaled->pitch / 4);
        for (int x = 0; x < width; ++x) {
            const int sx = std::min(rgba->w - 1, static_cast<int>((x + 0.5) * rgba->w / width));
            dst_row[x] = src_row[sx];
        }
    }
    return scaled;
}

SurfacePtr convert_to_display(SDL_Surface* source) {
    const std::uint32_t format = platform::display_format();
    // A plain copy: every pixel keeps its stored colour and becomes opaque,
    // also where the file marks it transparent.
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    SurfacePtr converted(SDL_ConvertSurfaceFormat(source, format, 0));
    if (!converted) throw FatalError(std::string("cannot convert a picture to the display's format: ") + SDL_GetError());
    return converted;
}

void apply_colour_key(SDL_Surface* image, const ColourKey& colorkey) {
    if (std::holds_alternative<NoColourKey>(colorkey)) return;
    const Uint32 key = std::holds_alternative<TopLeftColourKey>(colorkey)
                           ? read_pixel(image, 0, 0)
                           : [&] {
                                 const Colour c = std::get<Colour>(colorkey);
                                 return SDL_MapRGB(image->format, c.r, c.g, c.b);
                             }();
    SDL_SetColorKey(image, SDL_TRUE, key);
    // Run-length acceleration: keyed pictures with wide transparent areas draw fast.
    SDL_SetSurfaceRLE(image, 1);
}

SurfacePtr mirror_top_to_bottom(SDL_Surface* source) {
    SurfacePtr mirrored(SDL_CreateRGBSurfaceWithFormat(0, source->w, source->h, source->format->BitsPerPixel,
                                                       source->format->format));
    if (!mirrored) throw FatalError(std::string("cannot mirror a picture: ") + SDL_GetError());
    SDL_LockSurface(source);
    const int row_bytes = source->w * source->format->BytesPerPixel;
    for (int y = 0; y < source->h; ++y)
        std::memcpy(static_cast<Uint8*>(mirrored->pixels) + y * mirrored->pitch,
                    static_cast<const Uint8*>(source->pixels) + (source->h - 1 - y) * source->pitch,
                    static_cast<std::size_t>(row_bytes));
    SDL_UnlockSurface(source);
    Uint32 key = 0;
    if (SDL_GetColorKey(source, &key) == 0) {
        SDL_SetColorKey(mirrored.get(), SDL_TRUE, key);
        SDL_SetSurfaceRLE(mirrored.get(), 1);
    }
    return mirrored;
}

LoadedImage load_image(const std::string& name, const ColourKey& colorkey, double scale) {
    const std::filesystem::path path = data_dir() / name;
    SurfacePtr loaded(IMG_Load(path.c_str()));
    if (!loaded) throw FatalError("cannot load picture " + path.string() + ": " + IMG_GetError());
    SurfacePtr scaled = scale_nearest(loaded.get(), scale);
    SurfacePtr image = convert_to_display(scaled.get());
    apply_colour_key(image.get(), colorkey);
    const Rect bounds{0, 0, image->w, image->h};
    return {std::move(image), bounds};
}

// ---- Sprite sheet, goats, herds and groups -------------------------------------

}  // namespace brimvale
