// The pen and its goats: the frame's size, the pen's corners, where data files
// are found, the picture loader, the goat sprite sheet, the walking goat, herds
// and the sprite group that updates and draws goats together.
#pragma once

#include "sdl_handles.h"
#include "types.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace brimvale {

// ---- The frame and the pen -------------------------------------------------

inline constexpr int screen_width = 1000;
inline constexpr int screen_height = 992;

// The pen's corners. Kept unrounded: 49.6 and 793.6 are compared and added as
// they are; they become whole pixels only where something is drawn.
inline constexpr Position rb_topleft{0.05 * screen_width, 0.05 * screen_height};
inline constexpr Position rb_topright{0.95 * screen_width, rb_topleft.y};
inline constexpr Position rb_botleft{rb_topleft.x, 0.8 * screen_height};
inline constexpr Position rb_botright{rb_topright.x, rb_botleft.y};

// The one rule by which a fractional position becomes a whole pixel when
// something is drawn there: the nearest pixel, halves rounded up
// (49.6 -> 50, 793.6 -> 794, -0.4 -> 0, 438.5 -> 439).
int to_pixel(double coordinate);

// ---- Data files --------------------------------------------------------------
// The scene's pictures live in "assets" beside the executable, wherever the
// game is started from. Every other data file (the goat sheet, the font, the
// voice lines) is opened by its relative path from the working directory.

// The directory that holds the executable, fixed when first asked.
const std::filesystem::path& main_dir();
// main_dir() / "assets".
const std::filesystem::path& data_dir();

struct LoadedImage {
    SurfacePtr image;
    Rect bounds;  // at (0, 0), the image's width and height
};

// Loads data_dir()/name, scales it by `scale` without smoothing (nearest
// neighbour; 0.5 included), converts it to the display's format without alpha
// and sets `colorkey` with run-length acceleration. Needs the open window.
// Throws FatalError naming the file when it cannot be opened.
LoadedImage load_image(const std::string& name, const ColourKey& colorkey = NoColourKey{}, double scale = 1);
// The same for the picture file at `path`.
LoadedImage load_picture(const std::filesystem::path& path, const ColourKey& colorkey = NoColourKey{},
                         double scale = 1);

// The building blocks of load_image, shared with the sprite sheet.
SurfacePtr scale_nearest(SDL_Surface* source, double scale);  // a 32-bit source keeps its format, others become RGBA
SurfacePtr convert_to_display(SDL_Surface* source);  // throws FatalError without a window
void apply_colour_key(SDL_Surface* image, const ColourKey& colorkey);
SurfacePtr mirror_top_to_bottom(SDL_Surface* source);  // keeps the colour key

// ---- Sprite sheet ----------------------------------------------------------------

// Frames by direction name: "down", "left", "right", "up".
using FrameSet = std::map<std::string, std::vector<SurfacePtr>, std::less<>>;

// The whole content of a sprite sheet file, read from `filename` as given
// (relative to the working directory), a PNG of at least `min_width` by
// `min_height` pixels. Throws the sheet's FatalError (below) when the file
// cannot be used.
std::string read_sheet_file(const std::string& filename, int min_width = 0, int min_height = 0);

// One picture file holding many small pictures on a grid, cut by rectangle.
// Cut frames are independent copies in the display's format.
class SpriteSheet {
public:
    // Loads `filename` as given (relative to the working directory). When it
    // cannot be loaded, throws FatalError with status 1 whose stdout_line is
    // "Unable to load spritesheet image: <filename>" and whose message gives
    // the sheet's full path and the reason (SDL's own, when SDL failed).
    explicit SpriteSheet(const std::string& filename);
    // Decodes `contents`, the bytes read from `filename`; fails as above.
    SpriteSheet(const std::string& filename, const std::string& contents);

    SurfacePtr image_at(Rect rectangle, const ColourKey& colorkey = NoColourKey{}) const;
    std::vector<SurfacePtr> images_at(const std::vector<Rect>& rects, const ColourKey& colorkey = NoColourKey{}) const;
    std::vector<SurfacePtr> load_strip(Rect rect, int image_count, const ColourKey& colorkey = NoColourKey{}) const;
    FrameSet load_2dstrip(Rect rect, int image_count, const ColourKey& colorkey = NoColourKey{}) const;

    SurfacePtr sheet;
};

// ---- Goats -----------------------------------------------------------------------

// The goat's pictures as cut from one content of the goat sheet: its sixteen
// walking frames and the one a fallen goat shows. Never changed once made, so
// that every goat made from the same content shares them.
struct GoatFrames {
    std::string contents;  // the sheet file's bytes that they were cut from
    FrameSet walking;
    SurfacePtr fallen;  // the first "left" frame, upside down
};

// The goat sheet's frames for the file's content as it is now. Reads the whole
// file every time, and decodes and cuts it only when its content differs from
// the last one decoded that some goat still holds. Throws as SpriteSheet does.
std::shared_ptr<const GoatFrames> goat_frames();

// One goat in the pen: walks a pixel per update, turns back at the fences and
// now and then at random, and falls over for good when told to.
class CountingObject {
public:
    explicit CountingObject(Position initialPos, int maxChangeDirectionRandom = 250);
    virtual ~CountingObject() = default;
    CountingObject(const CountingObject&) = delete;
    CountingObject& operator=(const CountingObject&) = delete;

    // One step; a true `fall_over` makes the goat fall over for good.
    virtual void update(bool fall_over = false);
    // "right", "left", "down" or "up".
    std::string getDirection() const;

    std::shared_ptr<const GoatFrames> sheetFrames;  // shared with the goats of the same sheet content
    const FrameSet& ramSprites;                     // sheetFrames->walking
    SDL_Surface* image = nullptr;                   // the picture drawn now: a walking frame or the fallen one
    Rect rect;
    int currentSpriteIndex = 0;
    int directionX = 1;
    int directionY = 0;
    bool isFlipped = false;
    int maxChangeDirectionRandom = 250;
};

using Goat = std::shared_ptr<CountingObject>;

// `num` new goats at random places inside the pen (none for num <= 0).
std::vector<Goat> generateHerd(int num);

// Goats that are updated and drawn together, in the order they joined. Holds
// the goats themselves; each goat is a member at most once.
class SpriteGroup {
public:
    SpriteGroup() = default;
    explicit SpriteGroup(const std::vector<Goat>& goats) { add(goats); }

    // A goat that is already a member, or a null one, is skipped.
    void add(Goat goat);
    void add(const std::vector<Goat>& goats);
    void update(bool fall_over = false);
    void draw(SDL_Surface* target) const;

    std::size_t size() const { return goats_.size(); }
    const std::vector<Goat>& sprites() const { return goats_; }

private:
    std::vector<Goat> goats_;
};

}  // namespace brimvale
