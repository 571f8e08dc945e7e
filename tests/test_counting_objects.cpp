// The pen's geometry and the picture loader.
#include "counting_objects.h"
#include "support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>

using namespace brimvale;
using namespace brimvale::testing;

namespace {

TEST(Pen, CornersAreUnroundedAndThePenIs900By744) {
    // Values such as 49.6 have no exact binary form, so they are compared with a few units of
    // rounding to spare, while whole numbers and shared corners must match exactly.
    EXPECT_EQ(rb_topleft.x, 50.0);
    EXPECT_DOUBLE_EQ(rb_topleft.y, 49.6);
    EXPECT_EQ(rb_topright.x, 950.0);
    EXPECT_EQ(rb_topright.y, rb_topleft.y);
    EXPECT_DOUBLE_EQ(rb_botleft.y, 793.6);
    EXPECT_EQ(rb_botright.x, rb_topright.x);
    EXPECT_EQ(rb_botright.y, rb_botleft.y);
    EXPECT_EQ(rb_topright.x - rb_topleft.x, 900.0);
    EXPECT_EQ(rb_botleft.y - rb_topleft.y, 744.0);
}

TEST(Pen, FractionalPositionsBecomeTheNearestPixel) {
    // The table separates ways of rounding: truncation would turn 49.6 into 49, and rounding
    // halves to even would turn 438.5 into 438. A small negative such as -0.4 becomes 0.
    const std::vector<std::pair<double, int>> table{{49.6, 50}, {793.6, 794}, {-0.4, 0}, {438.5, 439}, {500.0, 500}};
    for (const auto& [coordinate, pixel] : table) EXPECT_EQ(to_pixel(coordinate), pixel) << coordinate;
}

// Keeps a window open for each test, since loaded pictures take the display's pixel format, and
// owns the PNG files written along the way. The files are declared after the window and so are
// removed before it closes.
class LoadImageTest : public ::testing::Test {
protected:
    SdlWithWindow sdl;
    // A 20 by 10 picture: a red top-left pixel, a blue body, a red pixel
    // inside it, a black pixel and a near-black one.
    SurfacePtr fixture() {
        auto s = make_rgba(20, 10, {0, 0, 255});
        put_pixel(s.get(), 0, 0, {255, 0, 0});
        put_pixel(s.get(), 10, 5, {255, 0, 0});
        put_pixel(s.get(), 3, 3, {0, 0, 0});
        put_pixel(s.get(), 4, 3, {1, 1, 1});
        return s;
    }
    // Returns the bare name because load_image looks names up in data_dir(). The file stays until
    // the fixture is destroyed, so a test may load it several times.
    std::string write(const std::string& name, SDL_Surface* s) {
        files.push_back(std::make_unique<TempPng>(data_dir() / name, s));
        return name;
    }
    // Held by pointer because a TempPng deletes its file when destroyed: if the vector copied the
    // objects while growing, destroying the old ones would remove files still in use.
    std::vector<std::unique_ptr<TempPng>> files;
};

TEST_F(LoadImageTest, ScalesByWholeBlocksWithoutSmoothing) {
    auto f = fixture();
    const auto name = write("test_scale.png", f.get());
    for (int scale : {1, 2, 8}) {
        auto loaded = load_image(name, NoColourKey{}, scale);
        EXPECT_EQ(loaded.bounds, (Rect{0, 0, 20 * scale, 10 * scale}));
        // At scale 8 the red pixel (10, 5) must fill columns 80 to 87 and rows 40 to 47, and
        // column 88 must already be blue. Smoothing would mix colours at such edges.
        for (int dy = 0; dy < scale; ++dy)
            for (int dx = 0; dx < scale; ++dx) {
                EXPECT_EQ(pixel_at(loaded.image.get(), 10 * scale + dx, 5 * scale + dy), (Colour{255, 0, 0}));
                EXPECT_EQ(pixel_at(loaded.image.get(), 4 * scale + dx, 3 * scale + dy), (Colour{1, 1, 1}));
            }
        EXPECT_EQ(pixel_at(loaded.image.get(), 11 * scale, 5 * scale), (Colour{0, 0, 255}));
        EXPECT_EQ(loaded.image->format->format, platform::display_format());
        EXPECT_EQ(loaded.image->format->Amask, 0u);
    }
}

// Whole-number enlargements are made block by block, other scales pixel by
// pixel: either way each new pixel is the source pixel under its centre.
TEST(ScaleNearest, EveryPixelIsTheSourcePixelUnderItsCentre) {
    const int w = 7, h = 5;
    auto source = make_rgba(w, h, {0, 0, 0});
    // Red tells the column and green the row, so no two source pixels look alike and a wrong pick
    // always shows. The largest values, 180, 200 and 25, fit in a byte.
    const auto colour_at = [](int x, int y) { return Colour{Uint8(30 * x), Uint8(50 * y), Uint8(x * y + 1)}; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) put_pixel(source.get(), x, y, colour_at(x, y));
    for (double scale : {1.0, 2.0, 3.0, 8.0, 0.5, 1.5, 2.5}) {
        auto scaled = scale_nearest(source.get(), scale);
        // Sizes round down: at 0.5 the 7 by 5 source becomes 3 by 2. They are asserted, since the
        // loops below would otherwise read outside the picture.
        const int sw = static_cast<int>(w * scale), sh = static_cast<int>(h * scale);
        ASSERT_EQ(scaled->w, sw) << scale;
        ASSERT_EQ(scaled->h, sh) << scale;
        // Maps the centre of new pixel i back to the source. From 7 columns to 3, the centres fall
        // at 1.17, 3.5 and 5.83, which picks columns 1, 3 and 5. The minimum keeps the index
        // inside the source.
        const auto under = [](int i, int size, int scaled_size) {
            return std::min(size - 1, static_cast<int>((i + 0.5) * size / scaled_size));
        };
        // Mismatches are counted so that a bad scale gives one message rather than one for each of
        // up to 2240 pixels.
        int wrong = 0;
        for (int y = 0; y < sh; ++y)
            for (int x = 0; x < sw; ++x)
                wrong += pixel_at(scaled.get(), x, y) != colour_at(under(x, w, sw), under(y, h, sh));
        EXPECT_EQ(wrong, 0) << "pixels unlike the source pixel under their centre at scale " << scale;
    }
}

TEST_F(LoadImageTest, HalfSizeKeepsOnePixelOfEachBlock) {
    auto s = make_rgba(5, 3, {0, 255, 0});  // odd sizes round down
    const auto name = write("test_half.png", s.get());
    auto loaded = load_image(name, NoColourKey{}, 0.5);
    EXPECT_EQ(loaded.bounds, (Rect{0, 0, 2, 1}));
    EXPECT_EQ(pixel_at(loaded.image.get(), 1, 0), (Colour{0, 255, 0}));
}

TEST_F(LoadImageTest, ColourKeyForms) {
    auto f = fixture();
    const auto name = write("test_keys.png", f.get());

    auto none = load_image(name);
    Uint32 key = 0;
    // A non-zero result means that no key is set: without a key argument the whole picture is
    // drawn.
    EXPECT_NE(SDL_GetColorKey(none.image.get(), &key), 0);

    // The top-left pixel's colour is transparent everywhere, also inside the picture.
    auto top_left = load_image(name, top_left_pixel, 2);
    EXPECT_TRUE(is_keyed(top_left.image.get(), 0, 0));
    // At scale 2 the inner red pixel (10, 5) covers (20, 10) to (21, 11), so this is the last
    // pixel of its block. Pixel (2, 0) comes from the blue source pixel (1, 0).
    EXPECT_TRUE(is_keyed(top_left.image.get(), 21, 11));
    EXPECT_FALSE(is_keyed(top_left.image.get(), 2, 0));

    // Pure black only; near-black is drawn.
    auto black = load_image(name, Colour{0, 0, 0});
    EXPECT_TRUE(is_keyed(black.image.get(), 3, 3));
    EXPECT_FALSE(is_keyed(black.image.get(), 4, 3));
    EXPECT_FALSE(is_keyed(black.image.get(), 0, 0));
    EXPECT_TRUE(SDL_HasSurfaceRLE(black.image.get()));
}

// The key is the colour stored under the top-left pixel even though its alpha is 0. The opaque
// pixel at (2, 2) has the same colour, so it is left out as well; blending the alpha in while
// converting would change the key.
TEST_F(LoadImageTest, TransparentTopLeftPixelKeysItsStoredColour) {
    auto s = make_rgba(4, 4, {0, 0, 255});
    put_pixel(s.get(), 0, 0, {200, 100, 50}, 0);
    put_pixel(s.get(), 2, 2, {200, 100, 50}, 255);
    const auto name = write("test_alpha.png", s.get());
    auto loaded = load_image(name, top_left_pixel);
    EXPECT_EQ(pixel_at(loaded.image.get(), 0, 0), (Colour{200, 100, 50}));
    EXPECT_TRUE(is_keyed(loaded.image.get(), 2, 2));
}

// By its full path in UTF-8, also on Windows, whose narrow paths are in the ANSI code page.
TEST_F(LoadImageTest, MissingPictureNamesTheFileByItsFullPath) {
    const std::filesystem::path path = data_dir() / std::filesystem::path(u8"no_such_pictur\u00e9.png");
    try {
        load_picture(path);
        FAIL();
    } catch (const FatalError& e) {
        const std::string message = e.what();
        // Searching backwards from position 0 can match only at the start, so the message must
        // begin with this text. The next check spells out the UTF-8 bytes of the accented letter
        // and wants a colon after the name.
        EXPECT_EQ(message.rfind("cannot load picture " + platform::utf8_of(path) + ": ", 0), 0u) << message;
        EXPECT_NE(message.find("no_such_pictur\xC3\xA9.png: "), std::string::npos) << message;
        EXPECT_NE(e.status, 0);
    }
}

// The libraries are started but no Display is opened, so there is no display format to convert to.
// The failure must arrive as a FatalError.
TEST(LoadImageWithoutWindow, FailsInsteadOfCrashingNamingTheFile) {
    platform::Libraries libraries;
    auto s = make_rgba(2, 2, {1, 2, 3});
    TempPng png(data_dir() / "test_nowindow.png", s.get());
    try {
        load_image("test_nowindow.png");
        FAIL();
    } catch (const FatalError& e) {
        EXPECT_NE(std::string(e.what()).find("test_nowindow.png"), std::string::npos) << e.what();
    }
}

// A PNG that is its signature and header only, declaring `w` by `h` pixels:
// all the size check reads, and nothing a decoder could use.
void write_png_header(const std::filesystem::path& path, std::uint32_t w, std::uint32_t h) {
    // The explicit length 16 keeps the zero bytes, at which a plain literal would end: 8 bytes of
    // signature, 4 of chunk length (13) and 4 of chunk name.
    std::string bytes("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16);
    // PNG stores numbers with the high byte first: 20000 is written as 00 00 4E 20. These 8 bytes
    // and the 5 below make up the 13 declared.
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(v >> shift & 0xFF);
    bytes += std::string("\x08\x06\0\0\0", 5);
    std::ofstream(path, std::ios::binary) << bytes;
}

// An absurd picture is refused before its pixels are decoded, with the
// failure of an unreadable one: scene pictures name their file, the goat
// sheet keeps its own line on standard output.
TEST_F(LoadImageTest, AbsurdPicturesAreRefusedNamingTheFile) {
    const auto huge = data_dir() / "test_huge.png";
    write_png_header(huge, 20000, 20000);
    // The pointer owns the file, not the path object: its deleter removes the file on every way
    // out of the test, including the early return that FAIL makes. It must be declared after the
    // path, so that it runs while the path still exists.
    const std::unique_ptr<const std::filesystem::path, void (*)(const std::filesystem::path*)> remove_later(
        &huge, [](const std::filesystem::path* p) { std::filesystem::remove(*p); });
    auto big = make_rgba(600, 600, {0, 0, 255});
    const auto name = write("test_big.png", big.get());

    struct Case {
        const char* file;
        double scale;
        const char* reason;
    };
    // The first picture is too large as declared, the second only once enlarged: 600 times 8 is
    // 4800.
    for (const Case c : {Case{"test_huge.png", 1, "20000 by 20000"}, Case{"test_big.png", 8, "scaled to 4800 by 4800"}}) {
        try {
            load_image(c.file, top_left_pixel, c.scale);
            // Unlike FAIL, this does not leave the test, so the other case and the sheet are still
            // checked.
            ADD_FAILURE() << c.file << " loaded";
        } catch (const FatalError& e) {
            EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
            EXPECT_EQ(e.status, 1);
        }
    }
    try {
        SpriteSheet sheet(huge.string());
        FAIL() << "the sheet loaded";
    } catch (const FatalError& e) {
        // The fixed line with the path goes to standard output, while the reason with the size
        // travels in what().
        EXPECT_EQ(e.stdout_line, "Unable to load spritesheet image: " + huge.string());
        EXPECT_NE(std::string(e.what()).find("20000 by 20000"), std::string::npos) << e.what();
        EXPECT_EQ(e.status, 1);
    }
}

}  // namespace
