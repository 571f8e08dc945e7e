// A text line is rendered again only when its text, font or colour changes.
#include "text_line.h"
#include "support.h"

#include <gtest/gtest.h>

using namespace brimvale;

namespace {

class TextLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(libraries.fonts_available());
        ASSERT_TRUE(big && small);
    }
    platform::Libraries libraries;
    FontPtr big{TTF_OpenFont("assets/Minecraft.ttf", 48)};
    FontPtr small{TTF_OpenFont("assets/Minecraft.ttf", 20)};
    TextLine line;
};

TEST_F(TextLineTest, SameTextFontAndColourKeepTheRendering) {
    SDL_Surface* first = line.render(big.get(), "10", {0, 0, 0});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(line.render(big.get(), "10", {0, 0, 0}), first);
    EXPECT_EQ(line.render(big.get(), std::string("1") + "0", {0, 0, 0}), first);
}

TEST_F(TextLineTest, AnyChangeRendersAnew) {
    struct Change {
        const char* what;
        TTF_Font* font;
        const char* text;
        Colour colour;
    };
    const Change changes[] = {{"text", big.get(), "9", {0, 0, 0}},
                              {"colour", big.get(), "9", {255, 0, 0}},
                              {"font", small.get(), "9", {255, 0, 0}},
                              {"back to the first", big.get(), "10", {0, 0, 0}}};
    SDL_Surface* before = line.render(big.get(), "10", {0, 0, 0});
    for (const Change& change : changes) {
        SDL_Surface* after = line.render(change.font, change.text, change.colour);
        ASSERT_NE(after, nullptr) << change.what;
        EXPECT_NE(after, before) << change.what;
        SurfacePtr fresh(TTF_RenderUTF8_Blended(change.font, change.text,
                                                SDL_Color{change.colour.r, change.colour.g, change.colour.b, 255}));
        EXPECT_EQ(std::pair(after->w, after->h), std::pair(fresh->w, fresh->h)) << change.what;
        before = after;
    }
}

TEST_F(TextLineTest, AnEmptyTextRendersNothing) {
    EXPECT_EQ(line.render(big.get(), "", {0, 0, 0}), nullptr);
    EXPECT_NE(line.render(big.get(), "0", {0, 0, 0}), nullptr);
    EXPECT_EQ(line.render(big.get(), "", {0, 0, 0}), nullptr);
}

}  // namespace
