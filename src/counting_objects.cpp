#include "counting_objects.h"

#include "pixels.h"
#include "platform.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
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

// The first byte of row `y`. Offsets are reckoned in std::ptrdiff_t: a large
// picture's row times its pitch does not fit in an int.
Uint8* row_at(SDL_Surface* surface, int y) {
    return static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
}

}  // namespace

SurfacePtr scale_nearest(SDL_Surface* source, double scale) {
    // Pixels are copied as whole 32-bit words: other pictures (and run-length
    // encoded ones) go through RGBA first.
    SurfacePtr rgba = source->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(source) ? nullptr : as_rgba(source);
    SDL_Surface* from = rgba ? rgba.get() : source;
    if (auto problem = platform::scaled_size_problem(from->w * scale, from->h * scale))
        throw FatalError("cannot scale a picture: " + *problem);
    // A fractional size is cut down to whole pixels, never below one.
    const int width = std::max(1, static_cast<int>(from->w * scale));
    const int height = std::max(1, static_cast<int>(from->h * scale));
    SurfacePtr scaled(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, from->format->format));
    if (!scaled) throw FatalError(std::string("cannot scale a picture: ") + SDL_GetError());
    // Each new pixel takes the source pixel under its centre: no smoothing, so
    // an enlargement shows every source pixel as a solid square block.
    const auto row_of = [](SDL_Surface* surface, int y) {
        return reinterpret_cast<Uint32*>(row_at(surface, y));
    };
    const auto row_bytes = static_cast<std::size_t>(width) * 4;
    // A whole-number enlargement (the fences, the goats, the X): the pixel
    // under new pixel i's centre is source pixel i / factor, so each source
    // pixel becomes a factor-by-factor block, written as such. The same pixels
    // as the general way below, made without a look-up for each.
    const int factor = static_cast<int>(scale);
    if (factor >= 1 && factor == scale && width == from->w * factor && height == from->h * factor) {
        for (int sy = 0; sy < from->h; ++sy) {
            const Uint32* src_row = row_of(from, sy);
            Uint32* first = row_of(scaled.get(), sy * factor);
            Uint32* out = first;
            for (int x = 0; x < from->w; ++x) out = std::fill_n(out, factor, src_row[x]);
            for (int repeat = 1; repeat < factor; ++repeat)
                std::memcpy(row_of(scaled.get(), sy * factor + repeat), first, row_bytes);
        }
        return scaled;
    }
    const auto source_index = [](int i, int source_size, int size) {
        return std::min(source_size - 1, static_cast<int>((i + 0.5) * source_size / size));
    };
    std::vector<int> source_x(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) source_x[static_cast<std::size_t>(x)] = source_index(x, from->w, width);
    int previous_sy = -1;
    for (int y = 0; y < height; ++y) {
        const int sy = source_index(y, from->h, height);
        Uint32* dst_row = row_of(scaled.get(), y);
        if (sy == previous_sy) {
            // An enlargement repeats whole rows: copy the one just made.
            std::memcpy(dst_row, row_of(scaled.get(), y - 1), row_bytes);
            continue;
        }
        const Uint32* src_row = row_of(from, sy);
        for (int x = 0; x < width; ++x) dst_row[x] = src_row[source_x[static_cast<std::size_t>(x)]];
        previous_sy = sy;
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
    // A key that the file brought along (a PNG's transparent colour) is no
    // key of ours: the caller decides what is transparent.
    SDL_SetColorKey(converted.get(), SDL_FALSE, 0);
    return converted;
}

void apply_colour_key(SDL_Surface* image, const ColourKey& colorkey) {
    if (std::holds_alternative<NoColourKey>(colorkey) || image->w == 0 || image->h == 0) return;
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
    const auto row_bytes = static_cast<std::size_t>(source->w) * source->format->BytesPerPixel;
    for (int y = 0; y < source->h; ++y)
        std::memcpy(row_at(mirrored.get(), y), row_at(source, source->h - 1 - y), row_bytes);
    SDL_UnlockSurface(source);
    Uint32 key = 0;
    if (SDL_GetColorKey(source, &key) == 0) {
        SDL_SetColorKey(mirrored.get(), SDL_TRUE, key);
        SDL_SetSurfaceRLE(mirrored.get(), 1);
    }
    return mirrored;
}

LoadedImage load_image(const std::string& name, const ColourKey& colorkey, double scale) {
    return load_picture(data_dir() / name, colorkey, scale);
}

LoadedImage load_picture(const std::filesystem::path& path, const ColourKey& colorkey, double scale) {
    const std::string failure = "cannot load picture " + platform::full_path(path) + ": ";
    const platform::FileContents file = platform::read_picture(path, scale);
    if (file.problem) throw FatalError(failure + *file.problem);
    SurfacePtr loaded(IMG_LoadPNG_RW(platform::stream_of(file.bytes).get()));
    if (!loaded) throw FatalError(failure + IMG_GetError());
    // Whatever fails after decoding (converting, scaling) still names the file.
    try {
        // Converted before it is scaled, which gives the same pixels the other way
        // round, so that only the final picture is ever as large as the enlargement.
        SurfacePtr converted = convert_to_display(loaded.get());
        SurfacePtr image = scale_nearest(converted.get(), scale);
        apply_colour_key(image.get(), colorkey);
        const Rect bounds{0, 0, image->w, image->h};
        return {std::move(image), bounds};
    } catch (const FatalError& error) {
        throw FatalError(failure + error.what(), error.status);
    }
}

// ---- Sprite sheet, goats, herds and groups -------------------------------------

namespace {

// What ends the game when a sprite sheet cannot be loaded: the report on
// standard output and status 1; the reason goes to standard error, with the
// sheet's full path, as the line on standard output names it as it was given.
FatalError sheet_failure(const std::string& filename, const std::string& reason) {
    return FatalError("cannot load the sprite sheet " + platform::full_path(filename) + ": " + reason, 1,
                      "Unable to load spritesheet image: " + filename);
}

}  // namespace

std::string read_sheet_file(const std::string& filename, int min_width, int min_height) {
    // The path is used as given, so a relative one resolves against the working directory.
    platform::FileContents file = platform::read_sheet(filename, min_width, min_height);
    if (file.problem) throw sheet_failure(filename, *file.problem);
    return std::move(file.bytes);
}

SpriteSheet::SpriteSheet(const std::string& filename) : SpriteSheet(filename, read_sheet_file(filename)) {}

// The one place where a sheet's bytes are decoded.
SpriteSheet::SpriteSheet(const std::string& filename, const std::string& contents) {
    SurfacePtr loaded(IMG_LoadPNG_RW(platform::stream_of(contents).get()));
    if (!loaded) throw sheet_failure(filename, IMG_GetError());
    try {
        sheet = convert_to_display(loaded.get());
    } catch (const FatalError& error) {
        throw sheet_failure(filename, error.what());
    }
}

SurfacePtr SpriteSheet::image_at(Rect rectangle, const ColourKey& colorkey) const {
    const std::uint32_t format = platform::display_format();
    SurfacePtr image(SDL_CreateRGBSurfaceWithFormat(0, rectangle.w, rectangle.h, SDL_BITSPERPIXEL(format), format));
    if (!image) throw FatalError(std::string("cannot cut a frame from the sprite sheet: ") + SDL_GetError());
    SDL_FillRect(image.get(), nullptr, SDL_MapRGB(image->format, 0, 0, 0));
    // The blit clips the rectangle to the sheet and shifts the target to match,
    // so whatever lies outside the sheet stays black.
    SDL_Rect source{rectangle.x, rectangle.y, rectangle.w, rectangle.h};
    SDL_BlitSurface(sheet.get(), &source, image.get(), nullptr);
    apply_colour_key(image.get(), colorkey);
    return image;
}

std::vector<SurfacePtr> SpriteSheet::images_at(const std::vector<Rect>& rects, const ColourKey& colorkey) const {
    std::vector<SurfacePtr> images;
    images.reserve(rects.size());
    for (const Rect& rect : rects) images.push_back(image_at(rect, colorkey));
    return images;
}

std::vector<SurfacePtr> SpriteSheet::load_strip(Rect rect, int image_count, const ColourKey& colorkey) const {
    std::vector<Rect> rects;
    for (int i = 0; i < image_count; ++i) rects.push_back({rect.x + rect.w * i, rect.y, rect.w, rect.h});
    return images_at(rects, colorkey);
}

FrameSet SpriteSheet::load_2dstrip(Rect rect, int image_count, const ColourKey& colorkey) const {
    struct Row {
        const char* direction;
        int number;  // counted from the top of the grid
    };
    // Cut in this order; the rows lie on the sheet as down, left, right, up.
    static constexpr Row rows[] = {{"up", 3}, {"left", 1}, {"down", 0}, {"right", 2}};
    FrameSet frames;
    for (const Row& row : rows)
        frames[row.direction] =
            load_strip({rect.x, rect.y + rect.h * row.number, rect.w, rect.h}, image_count, colorkey);
    return frames;
}

namespace {

constexpr const char* goat_sheet_path = "assets/goat_walk.png";  // from the working directory
constexpr Rect goat_first_frame{0, 0, 63, 63};
constexpr int goat_frames_per_direction = 4;
constexpr int goat_rows = 4;  // down, left, right, up
constexpr Colour goat_key{0, 0, 0};
constexpr int updates_per_walking_frame = 8;

struct Step {
    int x;
    int y;
};
constexpr Step step_right{1, 0}, step_left{-1, 0}, step_down{0, 1}, step_up{0, -1};

}  // namespace

std::shared_ptr<const GoatFrames> goat_frames() {
    // The content last decoded, for as long as some goat holds its frames. It
    // only saves decoding the same bytes again: every goat still reads the file,
    // so a sheet that has gone bad or changed since shows at the very next goat.
    static std::weak_ptr<const GoatFrames> last_decoded;
    // The header's size is judged from the bytes read anyway: a sheet too small
    // for the goat's frames would show goats as slivers or not at all.
    std::string contents = read_sheet_file(goat_sheet_path, goat_frames_per_direction * goat_first_frame.w,
                                           goat_rows * goat_first_frame.h);
    if (auto frames = last_decoded.lock(); frames && frames->contents == contents) return frames;

    const SpriteSheet sheet(goat_sheet_path, contents);
    auto frames = std::make_shared<GoatFrames>();
    frames->walking = sheet.load_2dstrip(goat_first_frame, goat_frames_per_direction, goat_key);
    frames->fallen = mirror_top_to_bottom(frames->walking.at("left").at(0).get());
    frames->contents = std::move(contents);
    last_decoded = frames;
    return frames;
}

CountingObject::CountingObject(Position initialPos, int maxChangeDirectionRandom_)
    : sheetFrames(goat_frames()),
      ramSprites(sheetFrames->walking),
      image(ramSprites.at("right").at(0).get()),
      rect{to_pixel(initialPos.x), to_pixel(initialPos.y), image->w, image->h},
      maxChangeDirectionRandom(maxChangeDirectionRandom_) {}

void CountingObject::update(bool fall_over) {
    if (fall_over) isFlipped = true;
    if (isFlipped) {
        image = sheetFrames->fallen.get();
        return;
    }

    ++currentSpriteIndex;

    const auto head = [this](Step step) {
        directionX = step.x;
        directionY = step.y;
    };
    // All four tests look at the place before this step's move; a later one
    // that applies wins, so a goat in a corner is sent up or down.
    if (rect.x + rect.w > rb_topright.x) head(step_left);
    if (rect.x < rb_topleft.x) head(step_right);
    if (rect.y + rect.h > rb_botleft.y) head(step_up);
    if (rect.y < rb_topleft.y) head(step_down);

    // One draw per walking step; 1 to 4 turn the goat, even outwards right after a bounce.
    static constexpr Step random_turns[] = {step_down, step_up, step_left, step_right};
    const int r = platform::random().uniform(0, maxChangeDirectionRandom);
    if (r >= 1 && r <= 4) head(random_turns[r - 1]);

    const int frame = (currentSpriteIndex / updates_per_walking_frame) % goat_frames_per_direction;
    image = ramSprites.at(getDirection()).at(static_cast<std::size_t>(frame)).get();

    rect.x += directionX;
    rect.y += directionY;
}

std::string CountingObject::getDirection() const {
    if (directionX > 0) return "right";
    if (directionX < 0) return "left";
    if (directionY > 0) return "down";
    return "up";
}

std::vector<Goat> generateHerd(int num) {
    // The goat's top-left corner keeps 100 pixels off the pen's right and bottom fences.
    const int min_x = static_cast<int>(std::ceil(rb_topleft.x));
    const int max_x = static_cast<int>(std::floor(rb_topright.x)) - 100;
    const int min_y = static_cast<int>(std::ceil(rb_topleft.y));
    const int max_y = static_cast<int>(std::floor(rb_botleft.y)) - 100;
    std::vector<Goat> herd;
    for (int i = 0; i < num; ++i) {
        const int x = platform::random().uniform(min_x, max_x);  // x is drawn before y
        const int y = platform::random().uniform(min_y, max_y);
        herd.push_back(std::make_shared<CountingObject>(Position{static_cast<double>(x), static_cast<double>(y)}));
    }
    return herd;
}

void SpriteGroup::add(Goat goat) {
    // A goat is a member once: adding it again changes nothing.
    if (!goat || std::find(goats_.begin(), goats_.end(), goat) != goats_.end()) return;
    goats_.push_back(std::move(goat));
}

void SpriteGroup::add(const std::vector<Goat>& goats) {
    for (const Goat& goat : goats) add(goat);
}

void SpriteGroup::update(bool fall_over) {
    for (const Goat& goat : goats_) goat->update(fall_over);
}

void SpriteGroup::draw(SDL_Surface* target) const {
    for (const Goat& goat : goats_) {
        SDL_Rect at{goat->rect.x, goat->rect.y, 0, 0};  // the blit may change it, so a fresh one each time
        SDL_BlitSurface(goat->image, nullptr, target, &at);
    }
}

}  // namespace brimvale
