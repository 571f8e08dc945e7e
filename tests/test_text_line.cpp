// A text line is rendered again only when its text, font or colour changes;
// a font that cannot draw the game's text is refused.
#include "text_line.h"
#include "support.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace brimvale;

namespace {

class TextLineTest : public ::testing::Test {
protected:
    // The members are already built when this runs, so it only checks them. A fatal failure here
    // skips the test body, which therefore never renders with a null font.
    void SetUp() override {
        ASSERT_TRUE(libraries.fonts_available());
        ASSERT_TRUE(big && small);
    }
    // Declared before the fonts: members are built in order and destroyed in reverse, so the fonts
    // open after the libraries start and close before they stop.
    platform::Libraries libraries;
    FontPtr big{TTF_OpenFont("assets/Minecraft.ttf", 48)};
    FontPtr small{TTF_OpenFont("assets/Minecraft.ttf", 20)};
    TextLine line;
};

TEST_F(TextLineTest, SameTextFontAndColourKeepTheRendering) {
    SDL_Surface* first = line.render(big.get(), "10", {0, 0, 0});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(line.render(big.get(), "10", {0, 0, 0}), first);
    // A string built at run time has its own storage, so the same surface comes back only if texts
    // are compared by content, not by address.
    EXPECT_EQ(line.render(big.get(), std::string("1") + "0", {0, 0, 0}), first);
}

TEST_F(TextLineTest, AnyChangeRendersAnew) {
    struct Change {
        const char* what;
        TTF_Font* font;
        const char* text;
        Colour colour;
    };
    // Row order matters: the first three rows each change one field from the previous rendering,
    // starting from big, "10", black. The last changes all three at once.
    const Change changes[] = {{"text", big.get(), "9", {0, 0, 0}},
                              {"colour", big.get(), "9", {255, 0, 0}},
                              {"font", small.get(), "9", {255, 0, 0}},
                              {"back to the first", big.get(), "10", {0, 0, 0}}};
    SDL_Surface* before = line.render(big.get(), "10", {0, 0, 0});
    for (const Change& change : changes) {
        SDL_Surface* after = line.render(change.font, change.text, change.colour);
        ASSERT_NE(after, nullptr) << change.what;
        EXPECT_NE(after, before) << change.what;
        // Drawn without the line, as a reference for size. The colour row is as large as the row
        // before it, so there the pointer check does the work.
        SurfacePtr fresh(TTF_RenderUTF8_Blended(change.font, change.text,
                                                SDL_Color{change.colour.r, change.colour.g, change.colour.b, 255}));
        EXPECT_EQ(std::pair(after->w, after->h), std::pair(fresh->w, fresh->h)) << change.what;
        before = after;
    }
}

TEST_F(TextLineTest, AnEmptyTextRendersNothing) {
    EXPECT_EQ(line.render(big.get(), "", {0, 0, 0}), nullptr);
    EXPECT_NE(line.render(big.get(), "0", {0, 0, 0}), nullptr);
    // Asked again after "0" was drawn, so a kept rendering must not be returned for an empty text.
    EXPECT_EQ(line.render(big.get(), "", {0, 0, 0}), nullptr);
}

// Glyphs with no advance all stand on the first: every text was one blot.
TEST_F(TextLineTest, AFontWithoutAdvanceWidthsIsRefusedNamingIt) {
    EXPECT_NO_THROW(check_font_draws(small.get(), "0123456789How many goats are there?", "the game's font"));
    for (const std::string table : {"hmtx", "hhea"}) {
        SCOPED_TRACE(table);
        // The process id keeps test runs in parallel apart; both rounds reuse the path.
        const auto damaged =
            std::filesystem::temp_directory_path() / ("brimvale-no-advances-" + std::to_string(::getpid()) + ".ttf");
        brimvale::testing::write_font_without_advances(damaged, table);
        FontPtr font(TTF_OpenFont(platform::utf8_of(damaged).c_str(), 20));
        ASSERT_TRUE(font) << TTF_GetError();
        try {
            check_font_draws(font.get(), "0123456789How many goats are there?", "/games/goats.ttf");
            // Not fatal, so the clean-up below still runs.
            ADD_FAILURE() << "accepted";
        } catch (const FatalError& e) {
            EXPECT_NE(std::string(e.what()).find("/games/goats.ttf"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("advance widths are missing"), std::string::npos) << e.what();
        }
        // Closed first: Windows removes no file that is open.
        font.reset();
        std::filesystem::remove(damaged);
    }
}

}  // namespace
