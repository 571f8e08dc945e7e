// The game shell driven frame by frame: start-up, the static scene, quitting.
#include "main-window.h"
#include "support.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

using namespace brimvale;
using namespace brimvale::testing;

namespace {

constexpr Colour green{102, 204, 10};

SurfacePtr solid(int w, int h, Colour c) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, platform::display_format()));
    SDL_FillRect(s.get(), nullptr, SDL_MapRGB(s->format, c.r, c.g, c.b));
    return s;
}

bool all_pixels_are(SDL_Surface* s, Colour c) {
    for (int y = 0; y < s->h; y += 7)
        for (int x = 0; x < s->w; x += 7)
            if (!(pixel_at(s, x, y) == c)) return false;
    return true;
}

// Whether every pixel of `image` that is not its colour key shows at `at` on `screen`.
bool drawn_at(SDL_Surface* screen, SDL_Surface* image, int at_x, int at_y) {
    Uint32 key = 0;
    const bool has_key = SDL_GetColorKey(image, &key) == 0;
    Colour key_colour;
    SDL_GetRGB(key, image->format, &key_colour.r, &key_colour.g, &key_colour.b);
    for (int y = 0; y < image->h; y += 3)
        for (int x = 0; x < image->w; x += 3) {
            const Colour c = pixel_at(image, x, y);
            if (has_key && c == key_colour) continue;
            if (!(pixel_at(screen, at_x + x, at_y + y) == c)) return false;
        }
    return true;
}

class GameTest : public ::testing::Test {
protected:
    FakePlatform fake;
    platform::Libraries libraries;
    std::vector<SurfacePtr> presented;
    Game::PresentHook keep_copies() {
        return [this](SDL_Surface* frame) { presented.emplace_back(SDL_DuplicateSurface(frame)); };
    }
};

TEST_F(GameTest, FirstPresentShowsOnlyTheGreenField) {
    Game game(true, keep_copies());
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_TRUE(all_pixels_are(presented[0].get(), green));
    game.frame({});
    ASSERT_EQ(presented.size(), 2u);
    EXPECT_FALSE(all_pixels_are(presented[1].get(), green));
}

TEST_F(GameTest, StaticSceneLayers) {
    Game game(true);
    game.frame({});
    SDL_Surface* screen = game.screen.get();
    // Grass where nothing else is drawn: left of the pen, and below it.
    EXPECT_EQ(pixel_at(screen, 20, 500), green);
    EXPECT_EQ(pixel_at(screen, 20, 980), green);
    EXPECT_TRUE(drawn_at(screen, game.tree.get(), 200, 200));
    EXPECT_TRUE(drawn_at(screen, game.vertical_fence.get(), 50, 50 + game.vertical_fence->h));
}

// Every solid pixel of the rendered text shows black at the text's place.
bool text_drawn_at(SDL_Surface* screen, TTF_Font* font, const char* text, int at_x, int at_y) {
    SurfacePtr line(TTF_RenderUTF8_Blended(font, text, SDL_Color{0, 0, 0, 255}));
    int solid_pixels = 0;
    for (int y = 0; y < line->h; ++y)
        for (int x = 0; x < line->w; ++x) {
            if (alpha_at(line.get(), x, y) != 255 || at_y + y >= screen->h) continue;
            ++solid_pixels;
            if (!(pixel_at(screen, at_x + x, at_y + y) == Colour{0, 0, 0})) return false;
        }
    return solid_pixels > 0;
}

TEST_F(GameTest, TitleAndLabelInTheirPlaces) {
    Game game(true);
    game.frame({});
    EXPECT_TRUE(text_drawn_at(game.screen.get(), game.font.get(), "Orvandel", 230, 1));
    EXPECT_TRUE(text_drawn_at(game.screen.get(), game.font2.get(), "Vantorek", 905, 972));
    EXPECT_FALSE(text_drawn_at(game.screen.get(), game.font2.get(), "Vantorek", 904, 972));
}

// The fence tiles where the tiling rule puts them, with fixture tiles of known size.
TEST_F(GameTest, FenceTiling) {
    constexpr Colour post{200, 0, 0}, rail{0, 0, 200};
    struct Case {
        int tile_height;
        int last_row;  // last pixel row of the vertical tiles
    };
    for (const Case c : {Case{64, 50 + 11 * 64 + 63}, Case{62, 50 + 11 * 62 + 61}}) {
        Game game(true);
        game.vertical_fence = solid(48, c.tile_height, post);
        game.horizontal_fence = solid(40, 16, rail);
        game.frame({});
        SDL_Surface* screen = game.screen.get();
        SCOPED_TRACE(c.tile_height);
        // x = 92 lies in the 5-pixel gap between the first two horizontal tiles.
        EXPECT_EQ(pixel_at(screen, 92, c.last_row), post);
        EXPECT_EQ(pixel_at(screen, 92, c.last_row + 1), green);
        EXPECT_EQ(pixel_at(screen, 951, c.last_row), post);
        EXPECT_EQ(pixel_at(screen, 951, c.last_row + 1), green);
        // Horizontal tiles lie over vertical ones at the corners.
        EXPECT_EQ(pixel_at(screen, 60, 55), rail);
        // 20 tiles 45 apart: the last one ends at x = 944.
        EXPECT_EQ(pixel_at(screen, 944, 55), rail);
        EXPECT_EQ(pixel_at(screen, 945, 55), green);
        EXPECT_EQ(pixel_at(screen, 944, 800), rail);
        EXPECT_EQ(pixel_at(screen, 92, 55), post);
    }
}

TEST_F(GameTest, EscapeOrCloseEndsTheLoopAfterThatFrameIsShown) {
    const std::vector<std::vector<Event>> quitting{{KeyPress{Key::escape, "escape", {}}}, {QuitRequest{}}};
    for (const auto& events : quitting) {
        presented.clear();
        Game game(true, keep_copies());
        EXPECT_TRUE(game.frame({}));
        EXPECT_TRUE(game.going);
        EXPECT_TRUE(game.frame(events));
        EXPECT_FALSE(game.going);
        EXPECT_EQ(presented.size(), 3u);
    }
}

TEST_F(GameTest, WithoutFontsTheWindowOpensAndStatusIsOne) {
    try {
        Game game(false);
        FAIL();
    } catch (const FatalError& e) {
        EXPECT_EQ(e.status, 1);
    }
}

TEST_F(GameTest, GoatPictureIsChosenOnceByChance) {
    fake.random.script({0});
    Game female(true);
    EXPECT_EQ(female.goat, female.female_goat.get());
    fake.random.script({1});
    Game male(true);
    EXPECT_EQ(male.goat, male.male_goat.get());
}

}  // namespace
