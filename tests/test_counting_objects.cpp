// The pen's geometry and the picture loader.
#include "counting_objects.h"
#include "support.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace brimvale;
using namespace brimvale::testing;

namespace {

TEST(Pen, CornersAreUnroundedAndThePenIs900By744) {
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
    const std::vector<std::pair<double, int>> table{{49.6, 50}, {793.6, 794}, {-0.4, 0}, {438.5, 439}, {500.0, 500}};
    for (const auto& [coordinate, pixel] : table) EXPECT_EQ(to_pixel(coordinate), pixel) << coordinate;
}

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
    std::string write(const std::string& name, SDL_Surface* s) {
        files.push_back(std::make_unique<TempPng>(data_dir() / name, s));
        return name;
    }
    std::vector<std::unique_ptr<TempPng>> files;
};

TEST_F(LoadImageTest, ScalesByWholeBlocksWithoutSmoothing) {
    auto f = fixture();
    const auto name = write("test_scale.png", f.get());
    for (int scale : {1, 2, 8}) {
        auto loaded = load_image(name, NoColourKey{}, scale);
        EXPECT_EQ(loaded.bounds, (Rect{0, 0, 20 * scale, 10 * scale}));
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
    EXPECT_NE(SDL_GetColorKey(none.image.get(), &key), 0);

    // The top-left pixel's colour is transparent everywhere, also inside the picture.
    auto top_left = load_image(name, top_left_pixel, 2);
    EXPECT_TRUE(is_keyed(top_left.image.get(), 0, 0));
    EXPECT_TRUE(is_keyed(top_left.image.get(), 21, 11));
    EXPECT_FALSE(is_keyed(top_left.image.get(), 2, 0));

    // Pure black only; near-black is drawn.
    auto black = load_image(name, Colour{0, 0, 0});
    EXPECT_TRUE(is_keyed(black.image.get(), 3, 3));
    EXPECT_FALSE(is_keyed(black.image.get(), 4, 3));
    EXPECT_FALSE(is_keyed(black.image.get(), 0, 0));
    EXPECT_TRUE(SDL_HasSurfaceRLE(black.image.get()));
}

TEST_F(LoadImageTest, TransparentTopLeftPixelKeysItsStoredColour) {
    auto s = make_rgba(4, 4, {0, 0, 255});
    put_pixel(s.get(), 0, 0, {200, 100, 50}, 0);
    put_pixel(s.get(), 2, 2, {200, 100, 50}, 255);
    const auto name = write("test_alpha.png", s.get());
    auto loaded = load_image(name, top_left_pixel);
    EXPECT_EQ(pixel_at(loaded.image.get(), 0, 0), (Colour{200, 100, 50}));
    EXPECT_TRUE(is_keyed(loaded.image.get(), 2, 2));
}

TEST_F(LoadImageTest, MissingPictureNamesTheFile) {
    try {
        load_image("no_such_picture.png");
        FAIL();
    } catch (const FatalError& e) {
        EXPECT_NE(std::string(e.what()).find("no_such_picture.png"), std::string::npos);
        EXPECT_NE(e.status, 0);
    }
}

TEST(LoadImageWithoutWindow, FailsInsteadOfCrashing) {
    platform::Libraries libraries;
    auto s = make_rgba(2, 2, {1, 2, 3});
    TempPng png(data_dir() / "test_nowindow.png", s.get());
    EXPECT_THROW(load_image("test_nowindow.png"), FatalError);
}

}  // namespace
