// The goat sheet's cutting, the walking goat, herds and sprite groups, on a
// small sheet of known colours written for each test, so that which frame a
// goat shows can be read from its pixels.
#include "counting_objects.h"
#include "goats_test.h"
#include "platform/text.h"
#include "support.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brimvale {
namespace {

using testing::FakePlatform;
using testing::is_keyed;
using testing::pixel_at;
using testing::ScopedWorkingDir;
using testing::SdlWithWindow;
using testing::TempPng;
using namespace goat_testing;

// The backdrop has to differ from black and from the fixture sheet's colours. Otherwise
// drawn_pixel could not tell a pixel that was left out from one that was drawn.
constexpr Colour backdrop{102, 204, 10};

// SDL_GetColorKey returns nonzero for a surface without a key, which becomes nullopt here, so a
// missing key never compares equal to a black one. The key is a raw pixel value, so it has to be
// decoded with the surface's own format before it can be compared as a Colour.
std::optional<Colour> colour_key_of(SDL_Surface* image) {
    Uint32 key = 0;
    if (SDL_GetColorKey(image, &key) != 0) return std::nullopt;
    Colour c;
    SDL_GetRGB(key, image->format, &c.r, &c.g, &c.b);
    return c;
}

// The colour that a picture leaves on a backdrop where it is drawn, keyed pixels left out.
Colour drawn_pixel(SDL_Surface* image, int x, int y) {
    // The target has the display's format and the picture's size, so x and y mean the same place
    // in both and the blit is neither clipped nor shifted.
    const std::uint32_t format = platform::display_format();
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, image->w, image->h, SDL_BITSPERPIXEL(format), format));
    SDL_FillRect(target.get(), nullptr, SDL_MapRGB(target->format, backdrop.r, backdrop.g, backdrop.b));
    // The blit honours the colour key. Reading the image directly with pixel_at would return the
    // stored colour of a keyed pixel and hide the difference.
    SDL_BlitSurface(image, nullptr, target.get(), nullptr);
    return pixel_at(target.get(), x, y);
}

// Records the range of every draw and hands out scripted values (0 when none is left).
class RecordingRandom final : public platform::RandomSource {
public:
    // The range is noted before a value is chosen, so unscripted draws are recorded too. An empty
    // script answers lo: that is 0 for a goat's turn, but would be 50 for a place in a herd.
    int uniform(int lo, int hi) override {
        ranges.emplace_back(lo, hi);
        if (values.empty()) return lo;
        const int value = values.front();
        values.pop_front();
        // EXPECT is needed because ASSERT returns without a value and cannot stand in a function
        // that returns int. A scripted value out of range therefore fails the test but is still
        // handed out.
        EXPECT_TRUE(value >= lo && value <= hi) << value << " outside [" << lo << ", " << hi << "]";
        return value;
    }
    std::vector<std::pair<int, int>> ranges;
    std::deque<int> values;
};

// ---- Sprite sheet ------------------------------------------------------------------

class SpriteSheetTest : public ::testing::Test {
protected:
    // The order of these members matters. SDL and its window come up first because the sheet is
    // converted to the display's format, then the directory, the PNG in it and the sheet read from
    // it. Destruction runs backwards, so the sheet's surface is freed while SDL is still running.
    SdlWithWindow sdl;
    TempDir dir;
    TempPng png{dir.path / "sheet.png", fixture_sheet().get()};
    SpriteSheet sheet{png.path.string()};
};

// The sampled pixel (131, 194) lies 5 pixels inside cell (2, 3), away from that cell's corner, so
// it shows the fill colour and that columns and rows are not swapped.
TEST_F(SpriteSheetTest, KeepsTheWholePictureInTheDisplayFormatWithoutAKey) {
    EXPECT_EQ(sheet.sheet->w, 4 * cell);
    EXPECT_EQ(sheet.sheet->h, 4 * cell);
    EXPECT_EQ(sheet.sheet->format->format, platform::display_format());
    EXPECT_FALSE(SDL_HasColorKey(sheet.sheet.get()));
    EXPECT_EQ(pixel_at(sheet.sheet.get(), 2 * cell + 5, 3 * cell + 5), fill_of(2, 3));
}

// A file's own transparent colour (a palette PNG's tRNS) is no colour key of
// the sheet's: frames keep the stored colour, and -1 keys that colour.
TEST(SpriteSheetFile, IgnoresTheFilesOwnTransparentColour) {
    // The picture is background index 0 with a 4 by 4 body of index 1 covering pixels 2 to 5 each
    // way.
    SdlWithWindow sdl;
    TempDir dir;
    SurfacePtr paletted(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 8, SDL_PIXELFORMAT_INDEX8));
    const SDL_Color colours[] = {{200, 100, 50, 255}, {10, 20, 30, 255}};
    SDL_SetPaletteColors(paletted->format->palette, colours, 0, 2);
    SDL_FillRect(paletted.get(), nullptr, 0);
    SDL_Rect body{2, 2, 4, 4};
    SDL_FillRect(paletted.get(), &body, 1);
    // Index 0 is made transparent before the picture is saved, so that the file has a transparency
    // for the sheet to ignore.
    SDL_SetColorKey(paletted.get(), SDL_TRUE, 0);
    TempPng png{dir.path / "keyed.png", paletted.get()};

    SpriteSheet keyed_sheet(png.path.string());
    EXPECT_FALSE(SDL_HasColorKey(keyed_sheet.sheet.get()));
    // The key is taken from pixel (0, 0), the background colour. Pixel (7, 7) is background too
    // and so is keyed, while (3, 3) lies in the body and is not.
    SurfacePtr frame = keyed_sheet.image_at({0, 0, 8, 8}, top_left_pixel);
    EXPECT_EQ(pixel_at(frame.get(), 0, 0), (Colour{200, 100, 50}));
    EXPECT_TRUE(is_keyed(frame.get(), 7, 7));
    EXPECT_FALSE(is_keyed(frame.get(), 3, 3));
}

// The corner key is the hard case here, since an empty frame has no pixel to take it from. Zero
// width and zero height are tried separately, and both must give a surface rather than null.
TEST_F(SpriteSheetTest, AnEmptyRectangleGivesAnEmptyFrame) {
    for (const Rect empty : {Rect{0, 0, 0, 4}, Rect{0, 0, 4, 0}}) {
        SurfacePtr frame = sheet.image_at(empty, top_left_pixel);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->w * frame->h, 0);
    }
}

// The place follows from the grid: x is the column times 63 and y the direction's row times 63,
// with the rows in the order down, left, right, up. So "right" column 1 lies at (63, 126).
struct GridFrameCase {
    const char* direction;
    std::size_t column;
    int x, y;  // where the frame lies on the sheet
};

// SpriteSheetTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class GridFrameTest : public SpriteSheetTest, public ::testing::WithParamInterface<GridFrameCase> {};

TEST_P(GridFrameTest, CutsTheFrameAtItsGridPlace) {
    const GridFrameCase& c = GetParam();
    const FrameSet frames = sheet.load_2dstrip({0, 0, cell, cell}, 4, black);
    SDL_Surface* frame = frames.at(c.direction).at(c.column).get();
    // The size is asserted first because the loop reads up to pixel (62, 62), which would lie
    // outside a smaller surface.
    ASSERT_EQ(frame->w, cell);
    ASSERT_EQ(frame->h, cell);
    // The four samples are the corner pixel, the fill, the last pixel and the black dot. Stored
    // colours are compared, so the dot matches although black is the frame's key.
    for (const auto& [fx, fy] :
         std::initializer_list<std::pair<int, int>>{{0, 0}, {30, 30}, {62, 62}, {black_dot, black_dot}})
        EXPECT_EQ(pixel_at(frame, fx, fy), pixel_at(sheet.sheet.get(), c.x + fx, c.y + fy)) << fx << "," << fy;
}

INSTANTIATE_TEST_SUITE_P(GoatGrid, GridFrameTest,
                         ::testing::Values(GridFrameCase{"down", 0, 0, 0}, GridFrameCase{"down", 3, 189, 0},
                                           GridFrameCase{"left", 2, 126, 63}, GridFrameCase{"left", 0, 0, 63},
                                           GridFrameCase{"right", 0, 0, 126}, GridFrameCase{"right", 1, 63, 126},
                                           GridFrameCase{"up", 3, 189, 189}, GridFrameCase{"up", 1, 63, 189}),
                         [](const auto& info) {
                             // A test's name may hold only letters, digits and underscores, so the
                             // case is named by direction and column, such as "down3".
                             return std::string(info.param.direction) + std::to_string(info.param.column);
                         });

TEST_F(SpriteSheetTest, GridHasFourDirectionsOfEqualFramesKeyedAlike) {
    // The same key is passed for the whole grid, so each of the sixteen frames must carry it,
    // together with the RLE flag that goes with keyed frames.
    const FrameSet frames = sheet.load_2dstrip({0, 0, cell, cell}, 4, black);
    ASSERT_EQ(frames.size(), 4u);
    for (const char* direction : {"down", "left", "right", "up"}) {
        // Presence is checked before at() is used, so a missing direction fails with its name
        // instead of an exception.
        ASSERT_EQ(frames.count(direction), 1u) << direction;
        ASSERT_EQ(frames.at(direction).size(), 4u) << direction;
        for (const SurfacePtr& frame : frames.at(direction)) {
            EXPECT_EQ(frame->format->format, platform::display_format());
            EXPECT_EQ(colour_key_of(frame.get()), black) << direction;
            EXPECT_TRUE(SDL_HasSurfaceRLE(frame.get())) << direction;
        }
    }
}

TEST_F(SpriteSheetTest, GridStartsAtTheGivenRectangle) {
    // A grid of 2 by 2 frames of 63 by 63 whose top-left frame is the sheet's cell (1, 1).
    const FrameSet frames = sheet.load_2dstrip({cell, cell, cell, cell}, 2);
    // Column i of direction row d must come from sheet cell (1 + i, 1 + d). For "left" column 1
    // that is (2, 2), and for "right" column 0 it is (1, 3). "up" would need row 4, which starts
    // at y = 252, just past the sheet's last pixel row.
    EXPECT_EQ(pixel_at(frames.at("down").at(0).get(), 30, 30), fill_of(1, 1));
    EXPECT_EQ(pixel_at(frames.at("down").at(1).get(), 30, 30), fill_of(2, 1));
    EXPECT_EQ(pixel_at(frames.at("left").at(1).get(), 30, 30), fill_of(2, 2));
    EXPECT_EQ(pixel_at(frames.at("right").at(0).get(), 30, 30), fill_of(1, 3));
    // The row of "up" lies below the sheet: all black.
    EXPECT_EQ(pixel_at(frames.at("up").at(1).get(), 30, 30), black);
}

// The strip starts at cell (1, 2), so frame i is cell (1 + i, 2): x grows by the frame's width and
// y stays. No key is passed, and the frames must then have none.
TEST_F(SpriteSheetTest, StripGoesRightFromItsFirstFrame) {
    const auto frames = sheet.load_strip({cell, 2 * cell, cell, cell}, 3);
    ASSERT_EQ(frames.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pixel_at(frames[i].get(), 0, 0), corner_of(1 + i, 2)) << i;
        EXPECT_EQ(pixel_at(frames[i].get(), 30, 30), fill_of(1 + i, 2)) << i;
        EXPECT_FALSE(SDL_HasColorKey(frames[i].get())) << i;
    }
}

TEST_F(SpriteSheetTest, ImagesAtKeepsTheOrderAndSizeOfItsRectangles) {
    // The rectangles are deliberately not in sheet order, so sorted results would show. Pixel
    // (200, 10) falls in cell (3, 0) because 200 / 63 is 3, and (70, 140) in cell (1, 2). Both
    // miss their cell's corner, so they show the fill, while (0, 0) is the corner itself.
    const auto frames = sheet.images_at({{200, 10, 5, 7}, {0, 0, 1, 1}, {70, 140, 30, 20}});
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(std::pair(frames[0]->w, frames[0]->h), std::pair(5, 7));
    EXPECT_EQ(std::pair(frames[1]->w, frames[1]->h), std::pair(1, 1));
    EXPECT_EQ(std::pair(frames[2]->w, frames[2]->h), std::pair(30, 20));
    EXPECT_EQ(pixel_at(frames[0].get(), 0, 0), fill_of(3, 0));
    EXPECT_EQ(pixel_at(frames[1].get(), 0, 0), corner_of(0, 0));
    EXPECT_EQ(pixel_at(frames[2].get(), 0, 0), fill_of(1, 2));
}

// Both points are in frame coordinates. Adding the rectangle's x and y gives the place on the
// sheet.
struct OutsideCase {
    const char* name;
    Rect rect;
    std::pair<int, int> inside;   // a frame pixel that lies on the sheet, or {-1, -1}
    std::pair<int, int> outside;  // a frame pixel that lies beyond the sheet
};

class OutsideSheetTest : public SpriteSheetTest, public ::testing::WithParamInterface<OutsideCase> {};

TEST_P(OutsideSheetTest, BeyondTheSheetIsBlackAndWithABlackKeyTransparent) {
    const OutsideCase& c = GetParam();
    // The same cut is made with and without a black key, since the area beyond the sheet is stored
    // as black either way and differs only when drawn.
    const SurfacePtr plain = sheet.image_at(c.rect);
    const SurfacePtr keyed = sheet.image_at(c.rect, black);
    EXPECT_EQ(plain->w, c.rect.w);
    EXPECT_EQ(plain->h, c.rect.h);
    EXPECT_EQ(pixel_at(plain.get(), c.outside.first, c.outside.second), black);
    EXPECT_EQ(drawn_pixel(plain.get(), c.outside.first, c.outside.second), black);
    // Without a key the black is painted over the backdrop; with the black key the backdrop stays
    // visible.
    EXPECT_EQ(drawn_pixel(keyed.get(), c.outside.first, c.outside.second), backdrop);
    // The frame that lies wholly outside has no pixel on the sheet to compare, which its inside
    // point of -1 marks.
    if (c.inside.first < 0) return;
    const Colour on_sheet = pixel_at(sheet.sheet.get(), c.rect.x + c.inside.first, c.rect.y + c.inside.second);
    EXPECT_EQ(pixel_at(plain.get(), c.inside.first, c.inside.second), on_sheet);
    // This holds because the chosen inside points are not black on the sheet. A black one would be
    // keyed away and show the backdrop.
    EXPECT_EQ(drawn_pixel(keyed.get(), c.inside.first, c.inside.second), on_sheet);
}

// The points sit on both sides of the edge of the 252 pixel sheet: 230 + 21 is 251, the last
// column, and 230 + 22 is 252, the first beyond it. For the negative origin, frame pixel (5, 3) is
// sheet pixel (0, 0) and (4, 2) is (-1, -1).
INSTANTIATE_TEST_SUITE_P(Cases, OutsideSheetTest,
                         ::testing::Values(OutsideCase{"PastTheRightEdge", {230, 20, 40, 10}, {21, 5}, {22, 5}},
                                           OutsideCase{"PastTheBottomEdge", {20, 240, 10, 30}, {3, 11}, {3, 12}},
                                           OutsideCase{"BeforeTheLeftAndTopEdges", {-5, -3, 20, 20}, {5, 3}, {4, 2}},
                                           OutsideCase{"WhollyOutside", {300, 300, 63, 63}, {-1, -1}, {30, 30}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The corner colours differ from cell to cell, so a key taken once from the sheet or from the
// first frame would fail for the later ones. The black dot must be drawn as black, because black
// is not the key here.
TEST_F(SpriteSheetTest, TopLeftKeyIsEachFramesOwnCorner) {
    const auto frames = sheet.load_strip({0, cell, cell, cell}, 4, top_left_pixel);
    ASSERT_EQ(frames.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(colour_key_of(frames[i].get()), corner_of(i, 1)) << i;
        EXPECT_TRUE(SDL_HasSurfaceRLE(frames[i].get())) << i;
        EXPECT_EQ(drawn_pixel(frames[i].get(), 0, 0), backdrop) << i;
        EXPECT_EQ(drawn_pixel(frames[i].get(), 30, 30), fill_of(i, 1)) << i;
        EXPECT_EQ(drawn_pixel(frames[i].get(), black_dot, black_dot), black) << i;
    }
}

// Keying the fill turns the usual picture inside out: the body vanishes, while the corner and the
// black dot are still drawn.
TEST_F(SpriteSheetTest, GivenColourKeyLeavesOutExactlyThatColour) {
    const SurfacePtr frame = sheet.image_at({cell, 0, cell, cell}, fill_of(1, 0));
    EXPECT_EQ(colour_key_of(frame.get()), fill_of(1, 0));
    EXPECT_EQ(drawn_pixel(frame.get(), 30, 30), backdrop);
    EXPECT_EQ(drawn_pixel(frame.get(), 0, 0), corner_of(1, 0));
    EXPECT_EQ(drawn_pixel(frame.get(), black_dot, black_dot), black);
}

TEST_F(SpriteSheetTest, CountOfZeroCutsNothing) {
    EXPECT_TRUE(sheet.load_strip({0, 0, cell, cell}, 0).empty());
    EXPECT_TRUE(sheet.images_at({}).empty());
    // The grid still has its four directions with a count of zero. They map to empty lists, so
    // looking up a direction works but taking frame 0 from it does not.
    const FrameSet frames = sheet.load_2dstrip({0, 0, cell, cell}, 0, black);
    ASSERT_EQ(frames.size(), 4u);
    for (const auto& [direction, list] : frames) EXPECT_TRUE(list.empty()) << direction;
}

TEST_F(SpriteSheetTest, FramesAreCopiesThatOutliveTheSheet) {
    // The frame is declared outside the block so that it lives on after the sheet is destroyed at
    // the block's end.
    SurfacePtr frame;
    {
        SpriteSheet own(png.path.string());
        frame = own.image_at({cell, cell, cell, cell}, black);
        // Painting the sheet after the cut shows that the frame holds its own pixels: sharing them
        // would give (1, 2, 3) below, not the fill of cell (1, 1).
        SDL_FillRect(own.sheet.get(), nullptr, SDL_MapRGB(own.sheet->format, 1, 2, 3));
    }
    EXPECT_EQ(pixel_at(frame.get(), 30, 30), fill_of(1, 1));
}

// ---- Sprite sheet failures ----------------------------------------------------------

struct LoadFailureCase {
    // A null content leaves the file missing, while an empty string creates a file of zero bytes.
    // These are two different failures.
    const char* name;
    std::string filename;  // relative to the test's working directory
    const char* content;   // written there first unless null
};

class SheetFailureTest : public ::testing::TestWithParam<LoadFailureCase> {
protected:
    // The working directory is declared after the directory it enters, so it is destroyed first,
    // before that directory.
    SdlWithWindow sdl;
    TempDir dir;
    ScopedWorkingDir cwd{dir.path};
};

TEST_P(SheetFailureTest, ReportsTheFileAndEndsWithStatusOne) {
    const LoadFailureCase& c = GetParam();
    if (c.content) {
        // An ofstream does not create missing directories, so the parent has to exist before the
        // file is written.
        std::filesystem::create_directories(std::filesystem::path(c.filename).parent_path());
        // The stream is a temporary and closes at the end of this statement, so the content is on
        // disk before the sheet is opened.
        std::ofstream(c.filename) << c.content;
    }
    try {
        SpriteSheet sheet(c.filename);
        FAIL() << "loaded " << c.filename;
    } catch (const FatalError& error) {
        EXPECT_EQ(error.status, 1);
        // The line for standard output repeats the name just as it was given, relative here. The
        // cause goes into what(), which must be neither empty nor longer than one line.
        EXPECT_EQ(error.stdout_line, "Unable to load spritesheet image: " + c.filename);
        EXPECT_STRNE(error.what(), "");
        EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SheetFailureTest,
                         ::testing::Values(LoadFailureCase{"Missing", "assets/goat_walk.png", nullptr},
                                           LoadFailureCase{"NotAPicture", "assets/goat_walk.png", "not a png"},
                                           LoadFailureCase{"EmptyFile", "sheets/empty.png", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SheetFailure, NoOpenWindowIsReportedAsTheSheetsFailure) {
    // The libraries are started but no window is opened. The picture itself is readable, so the
    // failure comes from the conversion to the display's format, and it must carry the same line
    // as a bad file.
    platform::Libraries libraries;
    TempDir dir;
    TempPng png{dir.path / "sheet.png", fixture_sheet(1, 1).get()};
    try {
        SpriteSheet sheet(png.path.string());
        FAIL() << "converted without a window";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.status, 1);
        EXPECT_EQ(error.stdout_line, "Unable to load spritesheet image: " + png.path.string());
    }
}

// ---- Goats -----------------------------------------------------------------------

enum class Facing { right, left, down, up };

// One unit step along one axis. Screen y grows downwards, so "down" is +1 and "up" is -1.
struct Heading {
    const char* name;
    int x, y;
};
// The entries must stay in the order of the Facing enumerators, because heading() uses the
// enumerator's value as the index.
constexpr Heading headings[] = {{"right", 1, 0}, {"left", -1, 0}, {"down", 0, 1}, {"up", 0, -1}};
const Heading& heading(Facing f) { return headings[static_cast<int>(f)]; }
// The sheet row of each direction's walk.
int row_of(const std::string& direction) {
    // Anything that is not one of the first three names counts as "up", so a misspelt direction
    // gives row 3 rather than an error.
    return direction == "down" ? 0 : direction == "left" ? 1 : direction == "right" ? 2 : 3;
}

// The direction is set directly, without an update, so no random number is used and no step is
// taken. The picture catches up at the next update.
void face(CountingObject& goat, Facing f) {
    goat.directionX = heading(f).x;
    goat.directionY = heading(f).y;
}

// Both components have to match one of the four headings. A diagonal or standing goat gives a text
// with its numbers, so that a failed comparison shows what was wrong.
std::string facing_of(const CountingObject& goat) {
    for (const Heading& h : headings)
        if (goat.directionX == h.x && goat.directionY == h.y) return h.name;
    return "invalid (" + std::to_string(goat.directionX) + ", " + std::to_string(goat.directionY) + ")";
}

// Which frame of the fixture sheet the goat shows, read from its picture's pixels.
std::pair<int, int> shown_cell(const CountingObject& goat) {
    // Pixel (30, 30) lies in the fill, whose red encodes the column and whose green encodes the
    // row in steps of 50 from 40. A fill with red 140 and green 40 gives cell (2, 0).
    const Colour fill = pixel_at(goat.image, 30, 30);
    return {(fill.r - 40) / 50, (fill.g - 40) / 50};
}

// Making a goat draws no random numbers; a herd's two draws per goat are made for its place. The
// starting picture is column 0 of row 2, the row of "right".
TEST_F(GoatTest, NewGoatStandsAtItsPlaceFacingRight) {
    const CountingObject goat({200, 200});
    EXPECT_EQ(goat.rect, (Rect{200, 200, 63, 63}));
    EXPECT_EQ(goat.getDirection(), "right");
    EXPECT_EQ(facing_of(goat), "right");
    EXPECT_EQ(goat.currentSpriteIndex, 0);
    EXPECT_FALSE(goat.isFlipped);
    EXPECT_EQ(goat.maxChangeDirectionRandom, 250);
    EXPECT_EQ(goat.image, goat.ramSprites.at("right").at(0).get());
    EXPECT_EQ(shown_cell(goat), std::pair(0, 2));
    EXPECT_EQ(colour_key_of(goat.image), black);
    EXPECT_EQ(fake.random.draws, 0u);
}

TEST_F(GoatTest, OwnsSixteenFramesCutFromTheSheet) {
    // The second argument replaces the usual upper bound of 250 for the turn draw.
    const CountingObject goat({0, 0}, 7);
    EXPECT_EQ(goat.maxChangeDirectionRandom, 7);
    ASSERT_EQ(goat.ramSprites.size(), 4u);
    for (const auto& [direction, frames] : goat.ramSprites) {
        ASSERT_EQ(frames.size(), 4u) << direction;
        for (int col = 0; col < 4; ++col) {
            EXPECT_EQ(pixel_at(frames[col].get(), 30, 30), fill_of(col, row_of(direction))) << direction << col;
            EXPECT_EQ(colour_key_of(frames[col].get()), black) << direction << col;
        }
    }
}

// Addresses are compared, not pixels: goats made from an unchanged sheet must point to the very
// same frames and surfaces. Code that changes a frame in place would therefore change it for the
// other goats too.
TEST_F(GoatTest, GoatsOfOneSheetShareTheirPictures) {
    const CountingObject a({100, 100}), b({300, 300});
    EXPECT_EQ(a.sheetFrames, b.sheetFrames);
    EXPECT_EQ(a.image, b.image);
    EXPECT_EQ(&a.ramSprites, &b.ramSprites);
}

// Every goat reads the sheet file when it is made: the herds of later turns
// show the sheet as it is then, and a sheet gone bad ends the game at once.
TEST_F(GoatTest, NextHerdUsesTheSheetAsItIsNow) {
    const std::vector<Goat> first = generateHerd(2);
    // The same path now holds a sheet of one plain colour, so the next herd must get new frames.
    // Within that herd the goats share one set again, and the first herd's set must stay alive for
    // its own goats.
    const TempPng changed{png.path, testing::make_rgba(4 * cell, 4 * cell, {1, 2, 3}).get()};
    const std::vector<Goat> second = generateHerd(2);
    EXPECT_NE(second[0]->sheetFrames, first[0]->sheetFrames);
    EXPECT_EQ(second[1]->sheetFrames, second[0]->sheetFrames);
    EXPECT_EQ(pixel_at(second[0]->image, 30, 30), (Colour{1, 2, 3}));
    EXPECT_EQ(shown_cell(*first[0]), std::pair(0, 2));  // the old herd keeps its pictures
}

// The message on standard error gives the sheet's full path, so that a player
// knows where to look whatever directory the game was started from.
TEST_P(BadSheetTest, EndsTheGameWhenTheNextHerdIsMade) {
    // The first herd is made from the good sheet and kept alive, so its frames are still in memory
    // when the next herd is made. They must not be used to hide the spoilt file.
    const std::vector<Goat> herd = generateHerd(3);
    GetParam().spoil(png.path);
    try {
        generateHerd(3);
        FAIL() << "made a herd from a spoilt sheet";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.status, 1);
        // Standard output gets the relative name, while what() gets the absolute path and the
        // reason for the particular case.
        EXPECT_EQ(error.stdout_line, "Unable to load spritesheet image: assets/goat_walk.png");
        const std::string message = error.what();
        EXPECT_NE(message.find(platform::utf8_of(std::filesystem::current_path() / "assets" / "goat_walk.png")),
                  std::string::npos)
            << message;
        EXPECT_NE(message.find(GetParam().reason), std::string::npos) << message;
    }
}

// A failed ASSERT leaves only the function it stands in, so when saving fails this helper returns
// and the calling test runs on, already marked as failed.
void replace_with_png(const std::filesystem::path& sheet, int w, int h) {
    ASSERT_EQ(IMG_SavePNG(testing::make_rgba(w, h, {1, 2, 3}).get(), platform::utf8_of(sheet).c_str()), 0)
        << SDL_GetError();
}

// Width and height are spoilt separately, since 4096 by 2 is wide enough but too low and 2 by 4096
// the reverse; the least size is 4 times 63, or 252, each way. The padded file has 1048577 bytes,
// one more than 1 MB, so it tests the limit exactly.
INSTANTIATE_TEST_SUITE_P(
    Spoilt, BadSheetTest,
    ::testing::Values(
        BadSheetCase{"Corrupt", [](const auto& sheet) { std::ofstream(sheet) << "not a png"; }, "not a PNG picture"},
        BadSheetCase{
            "Truncated",
            [](const auto& sheet) { std::filesystem::resize_file(sheet, std::filesystem::file_size(sheet) / 2); },
            "goat_walk.png: "},
        BadSheetCase{"Vanished", [](const auto& sheet) { std::filesystem::remove(sheet); }, "does not exist"},
        BadSheetCase{"BecameADirectory",
                     [](const auto& sheet) {
                         // The file has to go first, because a directory cannot be created under a
                         // name that a file holds.
                         std::filesystem::remove(sheet);
                         std::filesystem::create_directory(sheet);
                     },
                     "it is a directory, not a regular file"},
        // Too small for the 4 by 4 frames of 63 pixels: the goats were slivers or invisible.
        BadSheetCase{"OnePixel", [](const auto& sheet) { replace_with_png(sheet, 1, 1); }, "at least 252 by 252"},
        BadSheetCase{"OneLongRow", [](const auto& sheet) { replace_with_png(sheet, 4096, 2); },
                     "the sheet is 4096 by 2 pixels"},
        BadSheetCase{"OneTallColumn", [](const auto& sheet) { replace_with_png(sheet, 2, 4096); },
                     "the sheet is 2 by 4096 pixels"},
        // A valid sheet padded with a large extra chunk: every goat read all of it.
        BadSheetCase{"Padded", [](const auto& sheet) { std::filesystem::resize_file(sheet, (1 << 20) + 1); },
                     "more than the 1 MB a sprite sheet may"}),
    [](const auto& info) { return std::string(info.param.name); });

// Here no goat was made earlier in the test, so the constructor itself must report the missing
// sheet, not just generateHerd.
TEST_F(GoatTest, MissingSheetEndsTheProgramWhenAGoatIsMade) {
    std::filesystem::remove(png.path);
    try {
        CountingObject goat({200, 200});
        FAIL() << "made a goat without its sheet";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.status, 1);
        EXPECT_EQ(error.stdout_line, "Unable to load spritesheet image: assets/goat_walk.png");
    }
}

// One update from a known place, heading and draw, with the heading and place it must lead to. The
// expected place already includes the step taken after turning.
struct StepCase {
    const char* name;
    Rect start;  // only x and y are used
    Facing facing;
    int r;  // the random draw
    Facing after;
    int x, y;  // the place after the step
};

class GoatStepTest : public GoatTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(GoatStepTest, TurnsThenMovesOnePixel) {
    const StepCase& c = GetParam();
    fake.random.script({c.r});
    // The casts are needed because an int variable inside braces may not be narrowed to double.
    CountingObject goat({static_cast<double>(c.start.x), static_cast<double>(c.start.y)});
    face(goat, c.facing);
    goat.update();
    EXPECT_EQ(facing_of(goat), heading(c.after).name);
    EXPECT_EQ(goat.getDirection(), heading(c.after).name);
    EXPECT_EQ(goat.rect, (Rect{c.x, c.y, 63, 63}));
    // The count is 1 after the first update, and 1 / 8 is still frame 0, now of the new
    // direction's row.
    EXPECT_EQ(goat.currentSpriteIndex, 1);
    EXPECT_EQ(goat.image, goat.ramSprites.at(heading(c.after).name).at(0).get());
    // One number is drawn for the step, also when a fence decides the direction, so scripts can
    // count one value per update of a standing goat.
    EXPECT_EQ(fake.random.draws, 1u);
}

// Draws 1 to 4 turn the goat down, up, left and right, and the others keep its heading. With the
// usual range of 0 to 250 that is 4 turning values in 251. The draw of 4 is tried from "up" as
// well, since from "right" a turn could not be seen.
INSTANTIATE_TEST_SUITE_P(
    RandomTurns, GoatStepTest,
    ::testing::Values(StepCase{"NoTurn", {200, 200}, Facing::right, 0, Facing::right, 201, 200},
                      StepCase{"OneTurnsDown", {200, 200}, Facing::right, 1, Facing::down, 200, 201},
                      StepCase{"TwoTurnsUp", {200, 200}, Facing::right, 2, Facing::up, 200, 199},
                      StepCase{"ThreeTurnsLeft", {200, 200}, Facing::right, 3, Facing::left, 199, 200},
                      StepCase{"FourTurnsRight", {200, 200}, Facing::up, 4, Facing::right, 201, 200},
                      StepCase{"FourKeepsRight", {200, 200}, Facing::right, 4, Facing::right, 201, 200},
                      StepCase{"FiveKeeps", {200, 200}, Facing::down, 5, Facing::down, 200, 201},
                      StepCase{"TopOfRangeKeeps", {200, 200}, Facing::left, 250, Facing::left, 199, 200}),
    [](const auto& info) { return std::string(info.param.name); });

// A fence acts on the place before the step: at x = 887 the goat still walks on to 888, and from
// 888 it turns and steps back to 887. The position decides, not the heading, so a goat walking
// down at 888 also turns left. In a corner the top or bottom fence wins over the side, and a
// random turn wins over both, as when a draw of 4 at 888 leads to 889.
INSTANTIATE_TEST_SUITE_P(
    Bounces, GoatStepTest,
    ::testing::Values(StepCase{"RightFenceNotYet", {887, 300}, Facing::right, 0, Facing::right, 888, 300},
                      StepCase{"RightFence", {888, 300}, Facing::right, 0, Facing::left, 887, 300},
                      StepCase{"PastRightFence", {890, 300}, Facing::right, 0, Facing::left, 889, 300},
                      StepCase{"LeftFenceNotYet", {50, 300}, Facing::left, 0, Facing::left, 49, 300},
                      StepCase{"LeftFence", {49, 300}, Facing::left, 0, Facing::right, 50, 300},
                      StepCase{"BottomFenceNotYet", {300, 730}, Facing::down, 0, Facing::down, 300, 731},
                      StepCase{"BottomFence", {300, 731}, Facing::down, 0, Facing::up, 300, 730},
                      StepCase{"TopFenceNotYet", {300, 50}, Facing::up, 0, Facing::up, 300, 49},
                      StepCase{"TopFence", {300, 49}, Facing::up, 0, Facing::down, 300, 50},
                      StepCase{"AtRightFenceWalkingDown", {888, 300}, Facing::down, 0, Facing::left, 887, 300},
                      StepCase{"BottomRightCornerGoesUp", {888, 731}, Facing::right, 0, Facing::up, 888, 730},
                      StepCase{"TopLeftCornerGoesDown", {49, 49}, Facing::left, 0, Facing::down, 49, 50},
                      StepCase{"TopRightCornerGoesDown", {888, 49}, Facing::right, 0, Facing::down, 888, 50},
                      StepCase{"BottomLeftCornerGoesUp", {49, 731}, Facing::left, 0, Facing::up, 49, 730},
                      StepCase{"RandomTurnOutwardsWins", {888, 300}, Facing::right, 4, Facing::right, 889, 300},
                      StepCase{"RandomTurnInCornerWins", {49, 49}, Facing::up, 3, Facing::left, 48, 49}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GoatTest, DrawsFromZeroToItsOwnMaximum) {
    RecordingRandom recording;
    // The recorder is declared before the seams that point to it, so it outlives them. It has no
    // script and answers 0, so neither goat turns and just the ranges matter.
    platform::ScopedSeams seams({nullptr, nullptr, &recording, nullptr});
    CountingObject usual({200, 200}), custom({200, 200}, 9);
    usual.update();
    custom.update();
    EXPECT_EQ(recording.ranges, (std::vector<std::pair<int, int>>{{0, 250}, {0, 9}}));
}

TEST_F(GoatTest, BouncesBackAfterReachingAFence) {
    // Starting one pixel short of the fence shows both halves of the rule in two updates: the
    // fence is reached while still facing right, and the turn comes with the following step.
    CountingObject goat({887, 300});
    goat.update();
    EXPECT_EQ(goat.rect.x, 888);
    EXPECT_EQ(goat.getDirection(), "right");
    goat.update();
    EXPECT_EQ(goat.rect.x, 887);
    EXPECT_EQ(goat.getDirection(), "left");
}

TEST_F(GoatTest, WithoutRandomTurnsStaysWithinOnePixelOfThePen) {
    struct Walk {
        Position start;
        Facing facing;
        // A pointer to member lets the same loop watch x for the sideways walk and y for the
        // upright one.
        int Rect::*axis;
        int low, high;
    };
    for (const Walk& w :
         {Walk{{400, 300}, Facing::right, &Rect::x, 49, 888}, Walk{{400, 300}, Facing::up, &Rect::y, 49, 731}}) {
        CountingObject goat(w.start);
        face(goat, w.facing);
        int lowest = goat.rect.*w.axis, highest = lowest;
        // 3000 steps are enough to touch both fences: from x = 400 it takes 488 steps to 888 and
        // 839 more back to 49, 1327 together. The upright walk needs 251 and then 682.
        for (int i = 0; i < 3000; ++i) {
            goat.update();
            lowest = std::min(lowest, goat.rect.*w.axis);
            highest = std::max(highest, goat.rect.*w.axis);
        }
        EXPECT_EQ(lowest, w.low);
        EXPECT_EQ(highest, w.high);
    }
}

TEST_F(GoatTest, EachRandomTurnOutwardsCarriesItOnePixelFurther) {
    // Each draw of 4 turns the goat right again after the fence has turned it left, so it gets to
    // 888, 889 and 890. The final 0 leaves the fence's decision standing, and the goat steps back
    // to 889.
    fake.random.script({4, 4, 4, 0});
    CountingObject goat({887, 300});
    for (const int x : {888, 889, 890, 889}) {
        goat.update();
        EXPECT_EQ(goat.rect.x, x);
    }
    EXPECT_EQ(goat.getDirection(), "left");
}

// The frame is the count of updates divided by 8, rounded down, modulo 4: 23 gives 2, 32 gives 0
// and 100 gives 12 modulo 4, which is 0.
struct FrameCase {
    int updates;
    std::size_t frame;
};

class WalkingFrameTest : public GoatTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(WalkingFrameTest, ChangesEveryEightUpdatesAndRepeatsAfterThirtyTwo) {
    const FrameCase& c = GetParam();
    // From x = 300 even 100 steps end at 400, well before the fence, so the goat faces right
    // throughout and the row shown stays 2.
    CountingObject goat({300, 300});
    for (int i = 0; i < c.updates; ++i) goat.update();
    // The count itself is not wrapped at 32; it goes on to 100 while the frame repeats.
    EXPECT_EQ(goat.currentSpriteIndex, c.updates);
    EXPECT_EQ(goat.image, goat.ramSprites.at("right").at(c.frame).get());
    EXPECT_EQ(shown_cell(goat), std::pair(static_cast<int>(c.frame), 2));
}

INSTANTIATE_TEST_SUITE_P(Updates, WalkingFrameTest,
                         ::testing::Values(FrameCase{1, 0}, FrameCase{7, 0}, FrameCase{8, 1}, FrameCase{15, 1},
                                           FrameCase{16, 2}, FrameCase{23, 2}, FrameCase{24, 3}, FrameCase{31, 3},
                                           FrameCase{32, 0}, FrameCase{40, 1}, FrameCase{100, 0}),
                         [](const auto& info) { return "After" + std::to_string(info.param.updates); });

TEST_F(GoatTest, TurningKeepsTheWalkingCount) {
    CountingObject goat({300, 300});
    // Nine updates bring the count to 9, and the turning update makes it 10. As 10 / 8 is 1, the
    // goat goes on with frame 1 of "down"; a count restarted by the turn would show frame 0.
    for (int i = 0; i < 9; ++i) goat.update();
    fake.random.script({1});
    goat.update();
    EXPECT_EQ(goat.currentSpriteIndex, 10);
    EXPECT_EQ(goat.image, goat.ramSprites.at("down").at(1).get());
    EXPECT_EQ(shown_cell(goat), std::pair(1, 0));
}

// ---- Falling over ----------------------------------------------------------------

// The fallen picture is frame 0 of "left" upside down, keyed black.
void expect_fallen_picture(const CountingObject& goat) {
    // The frames are shared between goats, so the fallen picture must be a surface of its own.
    // Flipping this one in place would turn other goats' walking picture over too.
    SDL_Surface* left0 = goat.ramSprites.at("left").at(0).get();
    ASSERT_NE(goat.image, left0);
    ASSERT_EQ(goat.image->w, 63);
    ASSERT_EQ(goat.image->h, 63);
    // Turning upside down moves row y to row 62 - y and leaves x alone. The corner pixel goes from
    // (0, 0) to (0, 62), and the black dot keeps its column. A picture that was also mirrored
    // sideways would fail here.
    EXPECT_EQ(pixel_at(goat.image, 0, 62), corner_of(0, 1));
    EXPECT_EQ(pixel_at(goat.image, 30, 30), fill_of(0, 1));
    EXPECT_EQ(pixel_at(goat.image, black_dot, 62 - black_dot), black);
    EXPECT_EQ(pixel_at(goat.image, 0, 0), fill_of(0, 1));
    EXPECT_EQ(colour_key_of(goat.image), black);
}

class FallOverTest : public GoatTest, public ::testing::WithParamInterface<Facing> {};

TEST_P(FallOverTest, LiesUpsideDownFacingLeftAndStaysPut) {
    CountingObject goat({400, 300});
    // Twelve steps first give the goat a place and a count other than its starting ones, so a
    // reset on falling would be noticed.
    for (int i = 0; i < 12; ++i) goat.update();
    face(goat, GetParam());
    const Rect where = goat.rect;
    const std::size_t draws = fake.random.draws;

    goat.update(true);
    EXPECT_TRUE(goat.isFlipped);
    expect_fallen_picture(goat);

    // Neither the default argument nor an explicit false sets a fallen goat on its feet again.
    // These updates must not move it, count a step or draw a number either.
    goat.update();
    goat.update(false);
    EXPECT_TRUE(goat.isFlipped);
    expect_fallen_picture(goat);
    EXPECT_EQ(goat.rect, where);
    EXPECT_EQ(goat.currentSpriteIndex, 12);
    // The picture is that of "left" for each heading, but the stored direction is kept as it was.
    EXPECT_EQ(facing_of(goat), heading(GetParam()).name);
    EXPECT_EQ(fake.random.draws, draws);
}

INSTANTIATE_TEST_SUITE_P(WhateverItsDirection, FallOverTest,
                         ::testing::Values(Facing::right, Facing::left, Facing::down, Facing::up),
                         [](const auto& info) { return std::string(heading(info.param).name); });

TEST_F(GoatTest, FallsOverEvenOnAFence) {
    // In this corner a walking update would turn the goat up and move it to y = 730. Falling comes
    // before the fences and the draw, so place and direction stay.
    CountingObject goat({888, 731});
    goat.update(true);
    EXPECT_EQ(goat.rect, (Rect{888, 731, 63, 63}));
    EXPECT_EQ(goat.getDirection(), "right");
    EXPECT_EQ(fake.random.draws, 0u);
}

// ---- Herds -----------------------------------------------------------------------

struct HerdSizeCase {
    int num;
    std::size_t size;
};

class HerdSizeTest : public GoatTest, public ::testing::WithParamInterface<HerdSizeCase> {};

// A negative count gives an empty herd, like zero, and draws nothing.
TEST_P(HerdSizeTest, MakesThatManyGoatsDrawingTwoNumbersEach) {
    const std::vector<Goat> herd = generateHerd(GetParam().num);
    EXPECT_EQ(herd.size(), GetParam().size);
    EXPECT_EQ(fake.random.draws, 2 * GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(Sizes, HerdSizeTest,
                         ::testing::Values(HerdSizeCase{-3, 0}, HerdSizeCase{0, 0}, HerdSizeCase{1, 1},
                                           HerdSizeCase{5, 5}),
                         [](const auto& info) {
                             // A minus sign is not allowed in a test's name, so -3 becomes
                             // "Minus3" and 5 becomes "Of5".
                             const int num = info.param.num;
                             return (num < 0 ? "Minus" : "Of") + std::to_string(num < 0 ? -num : num);
                         });

TEST_F(GoatTest, HerdDrawsXBeforeYWithinThePen) {
    RecordingRandom recording;
    // The values are used in pairs, x then y for each goat. The first two pairs are the lowest and
    // highest places allowed, and the third has x and y that differ, so that a swap would show.
    recording.values = {50, 50, 850, 693, 123, 456};
    platform::ScopedSeams seams({nullptr, nullptr, &recording, nullptr});
    const std::vector<Goat> herd = generateHerd(3);
    const std::pair<int, int> xs{50, 850}, ys{50, 693};
    EXPECT_EQ(recording.ranges, (std::vector<std::pair<int, int>>{xs, ys, xs, ys, xs, ys}));
    ASSERT_EQ(herd.size(), 3u);
    EXPECT_EQ(herd[0]->rect, (Rect{50, 50, 63, 63}));
    EXPECT_EQ(herd[1]->rect, (Rect{850, 693, 63, 63}));
    EXPECT_EQ(herd[2]->rect, (Rect{123, 456, 63, 63}));
    for (const Goat& goat : herd) {
        EXPECT_EQ(goat->getDirection(), "right");
        EXPECT_EQ(goat->currentSpriteIndex, 0);
        EXPECT_FALSE(goat->isFlipped);
    }
}

TEST_F(GoatTest, RandomHerdStartsWhollyInsideThePen) {
    fake.random.always(std::nullopt);
    // The range for the loop is a temporary, but the loop keeps the returned vector alive until it
    // ends.
    for (const Goat& goat : generateHerd(40)) {
        EXPECT_GE(goat->rect.x, 50);
        EXPECT_LE(goat->rect.x, 850);
        EXPECT_GE(goat->rect.y, 50);
        EXPECT_LE(goat->rect.y, 693);
        // The far edges are checked too: at the highest draws the goat ends at 850 + 63 = 913 and
        // 693 + 63 = 756, which must still be inside the pen's corners.
        EXPECT_LE(goat->rect.x + goat->rect.w, rb_topright.x);
        EXPECT_LE(goat->rect.y + goat->rect.h, rb_botleft.y);
    }
}

// ---- Sprite groups -----------------------------------------------------------------

TEST_F(GoatTest, GroupHoldsTheGoatsThemselvesOnce) {
    // Two goats, the extra one and one more make four. Adding the extra goat and the herd a second
    // time changes nothing, and an empty pointer is left out. Members keep the order in which they
    // were first added.
    const std::vector<Goat> herd = generateHerd(2);
    SpriteGroup group(herd);
    const Goat extra = std::make_shared<CountingObject>(Position{200, 200});
    group.add(extra);
    group.add(generateHerd(1));
    group.add(extra);
    group.add(herd);
    group.add(Goat{});
    ASSERT_EQ(group.size(), 4u);
    EXPECT_EQ(group.sprites()[0], herd[0]);
    EXPECT_EQ(group.sprites()[1], herd[1]);
    EXPECT_EQ(group.sprites()[2], extra);

    group.update();
    EXPECT_EQ(extra->rect.x, 201);  // stepped once, not twice
}

TEST_F(GoatTest, GroupUpdateWalksEveryWalkingGoatOnce) {
    SpriteGroup group(generateHerd(3));
    // The herd's own draws for its places are already counted here, so the difference after the
    // update is one draw per goat.
    const std::size_t before = fake.random.draws;
    group.update();
    EXPECT_EQ(fake.random.draws, before + 3);
    for (const Goat& goat : group.sprites()) EXPECT_EQ(goat->currentSpriteIndex, 1);
}

TEST_F(GoatTest, GroupFallOverReachesEveryMemberForGood) {
    SpriteGroup group(generateHerd(3));
    group.update();
    std::vector<Rect> places;
    // The places are taken after a walking step and before the fall, as the later updates must
    // leave them unchanged.
    for (const Goat& goat : group.sprites()) places.push_back(goat->rect);
    const std::size_t before = fake.random.draws;

    group.update(true);
    group.update();
    group.update(false);
    EXPECT_EQ(fake.random.draws, before);
    for (std::size_t i = 0; i < group.size(); ++i) {
        EXPECT_TRUE(group.sprites()[i]->isFlipped) << i;
        EXPECT_EQ(group.sprites()[i]->rect, places[i]) << i;
        expect_fallen_picture(*group.sprites()[i]);
    }
}

TEST_F(GoatTest, GroupDrawsEachGoatAtItsPlaceWithItsKey) {
    const std::uint32_t format = platform::display_format();
    SurfacePtr screen(SDL_CreateRGBSurfaceWithFormat(0, screen_width, screen_height, 32, format));
    SDL_FillRect(screen.get(), nullptr, SDL_MapRGB(screen->format, backdrop.r, backdrop.g, backdrop.b));
    const Goat walking = std::make_shared<CountingObject>(Position{100, 120});
    const Goat fallen = std::make_shared<CountingObject>(Position{400, 500});
    // The goat falls before it is put in the group, so drawing has to use its current picture and
    // not one noted on joining.
    fallen->update(true);
    SpriteGroup group({walking, fallen});

    group.draw(screen.get());

    EXPECT_EQ(walking->rect, (Rect{100, 120, 63, 63}));  // drawing moves nothing
    EXPECT_EQ(pixel_at(screen.get(), 100, 120), corner_of(0, 2));
    EXPECT_EQ(pixel_at(screen.get(), 130, 150), fill_of(0, 2));
    // The frame covers 63 pixels from its place: 100 + 62 is 162 and 120 + 62 is 182, the last
    // ones drawn. The pixels at x = 99, x = 163 and y = 183 are the first outside it and must keep
    // the backdrop.
    EXPECT_EQ(pixel_at(screen.get(), 162, 182), fill_of(0, 2));
    EXPECT_EQ(pixel_at(screen.get(), 100 + black_dot, 120 + black_dot), backdrop);  // keyed black
    EXPECT_EQ(pixel_at(screen.get(), 99, 120), backdrop);
    EXPECT_EQ(pixel_at(screen.get(), 163, 182), backdrop);
    EXPECT_EQ(pixel_at(screen.get(), 130, 183), backdrop);

    // The corner colour that a walking goat shows at its top left appears at 500 + 62 = 562 on the
    // fallen one, and the dot is found counting up from there.
    EXPECT_EQ(pixel_at(screen.get(), 400, 562), corner_of(0, 1));  // upside down
    EXPECT_EQ(pixel_at(screen.get(), 400, 500), fill_of(0, 1));
    EXPECT_EQ(pixel_at(screen.get(), 400 + black_dot, 562 - black_dot), backdrop);
}

TEST_F(GoatTest, GroupDrawsGoatsCutAtTheScreensEdges) {
    const std::uint32_t format = platform::display_format();
    SurfacePtr screen(SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, format));
    SDL_FillRect(screen.get(), nullptr, SDL_MapRGB(screen->format, backdrop.r, backdrop.g, backdrop.b));
    // At x = -30 the screen's column 0 shows the frame's column 30, and its last column, 62, lands
    // on 32, so 33 is backdrop again. Downwards, just the frame's first 20 rows fit, from 80 to
    // 99.
    SpriteGroup group({std::make_shared<CountingObject>(Position{-30, 80})});
    group.draw(screen.get());
    EXPECT_EQ(pixel_at(screen.get(), 0, 80), fill_of(0, 2));
    EXPECT_EQ(pixel_at(screen.get(), 32, 99), fill_of(0, 2));
    EXPECT_EQ(pixel_at(screen.get(), 33, 90), backdrop);
}

TEST_F(GoatTest, EmptyGroupDoesNothing) {
    // A group made without goats must accept both kinds of update and draw no random numbers.
    SpriteGroup group;
    group.update();
    group.update(true);
    EXPECT_EQ(group.size(), 0u);
    EXPECT_EQ(fake.random.draws, 0u);
}

}  // namespace
}  // namespace brimvale
