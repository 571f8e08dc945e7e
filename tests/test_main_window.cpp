// The game shell driven frame by frame: start-up, the static scene, quitting.
#include "main-window.h"
#include "reaction.h"
#include "support.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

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

// Whether every pixel of `image` that is not its colour key shows at `at` on
// `screen`, in the image's first `rows` rows (all by default).
bool drawn_at(SDL_Surface* screen, SDL_Surface* image, int at_x, int at_y, int rows = -1) {
    Uint32 key = 0;
    const bool has_key = SDL_GetColorKey(image, &key) == 0;
    Colour key_colour;
    SDL_GetRGB(key, image->format, &key_colour.r, &key_colour.g, &key_colour.b);
    // Reading a run-length encoded picture pixel by pixel would decode it each time.
    SurfacePtr plain(SDL_ConvertSurface(image, image->format, 0));
    const int height = rows < 0 ? plain->h : std::min(rows, plain->h);
    for (int y = 0; y < height; y += 3)
        for (int x = 0; x < plain->w; x += 3) {
            const Colour c = pixel_at(plain.get(), x, y);
            if (has_key && c == key_colour) continue;
            if (!(pixel_at(screen, at_x + x, at_y + y) == c)) return false;
        }
    return true;
}

bool same_pixels(SDL_Surface* a, SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const Uint8*>(a->pixels) + static_cast<std::ptrdiff_t>(y) * a->pitch,
                        static_cast<const Uint8*>(b->pixels) + static_cast<std::ptrdiff_t>(y) * b->pitch,
                        static_cast<std::size_t>(a->w) * a->format->BytesPerPixel) != 0)
            return false;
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
    SDL_Surface* screen = game.screen();
    // Grass where nothing else is drawn: left of the pen, and below it.
    EXPECT_EQ(pixel_at(screen, 20, 500), green);
    EXPECT_EQ(pixel_at(screen, 20, 980), green);
    EXPECT_TRUE(drawn_at(screen, game.scene().pictures().tree.get(), 200, 200));
    EXPECT_TRUE(drawn_at(screen, game.scene().pictures().vertical_fence.get(), 50,
                         50 + game.scene().pictures().vertical_fence->h));
}

// Every solid pixel of the rendered text shows in `colour` at the text's place.
bool text_drawn_at(SDL_Surface* screen, TTF_Font* font, const char* text, int at_x, int at_y,
                   Colour colour = {0, 0, 0}) {
    SurfacePtr line(TTF_RenderUTF8_Blended(font, text, SDL_Color{colour.r, colour.g, colour.b, 255}));
    int solid_pixels = 0;
    for (int y = 0; y < line->h; ++y)
        for (int x = 0; x < line->w; ++x) {
            const bool on_screen = at_x + x >= 0 && at_x + x < screen->w && at_y + y < screen->h;
            if (alpha_at(line.get(), x, y) != 255 || !on_screen) continue;
            ++solid_pixels;
            if (!(pixel_at(screen, at_x + x, at_y + y) == colour)) return false;
        }
    return solid_pixels > 0;
}

TEST_F(GameTest, TitleAndLabelInTheirPlaces) {
    Game game(true);
    game.frame({});
    EXPECT_TRUE(text_drawn_at(game.screen(), game.scene().large_font(), "Orvandel", 230, 1));
    EXPECT_TRUE(text_drawn_at(game.screen(), game.scene().small_font(), "Vantorek", 905, 972));
    EXPECT_FALSE(text_drawn_at(game.screen(), game.scene().small_font(), "Vantorek", 904, 972));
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
        game.scene().pictures().vertical_fence = solid(48, c.tile_height, post);
        game.scene().pictures().horizontal_fence = solid(40, 16, rail);
        game.frame({});
        SDL_Surface* screen = game.screen();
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
        EXPECT_TRUE(game.going());
        EXPECT_TRUE(game.frame(events));
        EXPECT_FALSE(game.going());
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

// Full screen and subtitles as the player chose them, also against the
// subtitles' default without sound.
TEST_F(GameTest, StartsInTheModeAndWithTheSubtitlesThePlayerChose) {
    for (const bool sound : {false, true}) {
        Game game(true, {}, sound, {true, !sound});
        EXPECT_TRUE(game.full_screen());
        EXPECT_EQ(game.subtitles_on(), !sound);
    }
    Game game(true, {}, true, {});
    EXPECT_FALSE(game.full_screen());
}

TEST_F(GameTest, GoatPictureIsChosenOnceByChance) {
    fake.random.script({20, 0});  // the first turn's count, then the picture
    Game female(true);
    EXPECT_EQ(female.goat_picture(), female.scene().pictures().female_goat.get());
    for (int i = 0; i < 100; ++i) female.frame({});
    EXPECT_EQ(female.goat_picture(), female.scene().pictures().female_goat.get());
    fake.random.script({20, 1});
    Game male(true);
    EXPECT_EQ(male.goat_picture(), male.scene().pictures().male_goat.get());
}

// ---- Playing: scripted key presses on a fake clock with a seeded random source ----

Event enter() { return KeyPress{Key::enter, "return", {}}; }
Event escape() { return KeyPress{Key::escape, "escape", {}}; }
Event key_y() { return KeyPress{Key::y, "y", U"y"}; }
Event key_n() { return KeyPress{Key::n, "n", U"n"}; }
Event typed(char32_t c) { return KeyPress{Key::other, platform::u32_to_utf8(std::u32string(1, c)), {c}}; }
Event f1() { return KeyPress{Key::f1, "f1", {}}; }
Event f11() { return KeyPress{Key::f11, "f11", {}}; }

// Which twist a correct answer gets: the index among the extra goat, the
// picture question and the dead goat.
enum Twist { extra_goat = 0, picture = 1, dead_goat = 2 };

class PlayTest : public GameTest {
protected:
    static constexpr int first_count = 17;  // 10001 in binary

    void SetUp() override {
        ask_picture_question = deadSheep = win = false;
        fake.random.script({first_count});
        game = std::make_unique<Game>(true, keep_copies());
        SurfacePtr plain(SDL_ConvertSurface(game->scene().pictures().error_overlay.get(),
                                            game->scene().pictures().error_overlay->format, 0));
        overlay_red = pixel_at(plain.get(), 250, 250);
    }
    void TearDown() override { ask_picture_question = deadSheep = win = false; }

    bool frame(const std::vector<Event>& events = {}) { return game->frame(events); }
    void type(const std::u32string& text) {
        std::vector<Event> events;
        for (char32_t c : text) events.push_back(typed(c));
        frame(events);
    }
    // Types the answer in one frame and presses Enter in the next.
    void answer(const std::u32string& text) {
        type(text);
        frame({enter()});
    }
    // A correct answer whose twist is `twist`: the two one-line lists are
    // picked from first, then the twist.
    void answer_correctly(Twist twist) {
        type(platform::utf8_to_u32(std::to_string(game->level().get_amount_of_objects())));
        fake.random.script({0, 0, twist});
        frame({enter()});
    }
    void next_turn(int count) {
        fake.random.script({count});
        frame({enter()});
    }
    bool played(const std::string& line) const {
        return std::find(fake.sound.played.begin(), fake.sound.played.end(), line) != fake.sound.played.end();
    }
    SDL_Surface* screen() const { return game->screen(); }
    bool shows_prompt(const char* text) const { return text_drawn_at_centre(text, 496, {10, 10, 10}); }
    bool shows_question() const { return text_drawn_at_centre("How many goats are there?", 892, {10, 10, 10}); }
    bool text_drawn_at_centre(const char* text, int top, Colour colour) const {
        int w = 0, h = 0;
        TTF_SizeUTF8(game->scene().large_font(), text, &w, &h);
        return text_drawn_at(screen(), game->scene().large_font(), text, to_pixel(500 - w / 2.0), top, colour);
    }
    bool shows_countdown(const char* text, Colour colour) const {
        int w = 0, h = 0;
        TTF_SizeUTF8(game->scene().large_font(), text, &w, &h);
        return text_drawn_at(screen(), game->scene().large_font(), text, to_pixel(950 - w / 2.0), 0, colour);
    }
    // A point on the red X that nothing but the countdown and the banner covers.
    bool shows_error_overlay() const { return pixel_at(screen(), 250, 250) == overlay_red; }
    std::size_t herd_size() const { return game->herd().size(); }

    std::unique_ptr<Game> game;
    Colour overlay_red;
};

TEST_F(PlayTest, FirstFramesRunTheTurnWithTheFullCount) {
    EXPECT_EQ(game->play_state(), PlayState::running);
    EXPECT_EQ(herd_size() + game->dying_goat().size(), static_cast<std::size_t>(first_count));
    frame();
    EXPECT_TRUE(shows_question());
    EXPECT_TRUE(shows_countdown("10", {0, 0, 0}));
    EXPECT_FALSE(shows_error_overlay());
}

TEST_F(PlayTest, WrongAnswerShowsPromptAndOverlayFor181DrawnFrames) {
    answer(U"3");
    EXPECT_EQ(game->play_state(), PlayState::stopped);
    EXPECT_EQ(game->level().answer, U"3");
    EXPECT_EQ(fake.sound.played.size(), 1u);
    // The frame of the answer already shows the reset prompt and the overlay,
    // and no longer the input field.
    EXPECT_TRUE(shows_error_overlay());
    EXPECT_EQ(game->typed_answer(), U"");
    for (int drawn = 1; drawn < 181; ++drawn) {
        ASSERT_TRUE(shows_error_overlay()) << drawn;
        frame();
    }
    EXPECT_TRUE(shows_error_overlay());
    EXPECT_EQ(game->overlay_frames(), 181);
    frame();
    EXPECT_FALSE(shows_error_overlay());
    EXPECT_TRUE(shows_prompt("Press enter to reset"));

    next_turn(20);
    EXPECT_EQ(game->overlay_frames(), 0);
    EXPECT_EQ(game->play_state(), PlayState::running);
    EXPECT_EQ(herd_size() + game->dying_goat().size(), 20u);
    EXPECT_TRUE(shows_question());
}

// However long the window takes to show the first frame, the first turn's
// countdown starts only once that frame, showing all ten seconds, is shown:
// on a slow machine the turn is not half over before the player sees it.
TEST_F(PlayTest, TheFirstTurnsCountdownStartsWithItsFirstShownFrame) {
    fake.clock.seconds += 30;
    frame();
    EXPECT_EQ(game->play_state(), PlayState::running);
    EXPECT_TRUE(shows_countdown("10", {0, 0, 0}));
    fake.clock.seconds += 4;
    frame();
    EXPECT_TRUE(shows_countdown("6", {0, 0, 0}));
    fake.clock.seconds += 6;
    frame();
    EXPECT_EQ(game->play_state(), PlayState::stopped);
}

TEST_F(PlayTest, TimeOutShowsARedZero) {
    frame();
    fake.clock.seconds += 4;
    frame();
    EXPECT_TRUE(shows_countdown("6", {0, 0, 0}));
    fake.clock.seconds += 1;
    frame();
    EXPECT_TRUE(shows_countdown("5", {255, 0, 0}));
    fake.clock.seconds += 5;
    frame();
    EXPECT_EQ(game->countdown(), 0);
    EXPECT_EQ(game->play_state(), PlayState::stopped);
    EXPECT_TRUE(shows_countdown("0", {255, 0, 0}));
    EXPECT_TRUE(shows_error_overlay());
    const std::vector<std::string> time_out_lines{"sounds/YOUR_MUM_IS_SO_SLOW.wav", "sounds/CONCENTRATE.wav",
                                                  "sounds/SO_SLOW.wav", "sounds/DIE_STUPIDITY.wav"};
    ASSERT_EQ(fake.sound.played.size(), 1u);
    EXPECT_NE(std::find(time_out_lines.begin(), time_out_lines.end(), fake.sound.played[0]), time_out_lines.end());
}

TEST_F(PlayTest, PictureQuestionWaitsForItsLineThenTakesYAndNInOneFrame) {
    answer_correctly(picture);
    EXPECT_EQ(game->play_state(), PlayState::picture_question);
    EXPECT_TRUE(shows_prompt("Press 'y' to take a picture or 'n' if not."));
    // The frame's widest line keeps clear of both of its edges.
    int prompt_width = 0, prompt_height = 0;
    TTF_SizeUTF8(game->scene().large_font(), "Press 'y' to take a picture or 'n' if not.", &prompt_width,
                 &prompt_height);
    EXPECT_LE(prompt_width, screen_width - 2 * 10);
    EXPECT_FALSE(shows_error_overlay());
    const std::size_t herd = herd_size();

    // While the question's line plays, frames are skipped and their keys lost.
    fake.sound.playing = true;
    const std::size_t shown = presented.size();
    EXPECT_FALSE(frame({key_y(), escape()}));
    EXPECT_EQ(presented.size(), shown);
    EXPECT_TRUE(game->going());
    EXPECT_TRUE(ask_picture_question);

    fake.sound.playing = false;
    EXPECT_TRUE(frame({enter(), key_y(), key_n()}));
    EXPECT_FALSE(ask_picture_question);
    EXPECT_TRUE(game->shows_picture());
    EXPECT_EQ(herd_size(), herd + 2);
    EXPECT_TRUE(played("sounds/YES_PICTURE.wav"));
    EXPECT_TRUE(played("sounds/NO_PICTURE.wav"));
    EXPECT_EQ(game->play_state(), PlayState::stopped);
    EXPECT_TRUE(drawn_at(screen(), game->goat_picture(), 300, 200, 496 - 200));  // above the prompt
    EXPECT_FALSE(shows_error_overlay());

    next_turn(15);
    EXPECT_FALSE(game->shows_picture());
}

TEST_F(PlayTest, NoToThePictureBringsTheOverlay) {
    answer_correctly(picture);
    frame({key_n()});
    EXPECT_FALSE(game->shows_picture());
    EXPECT_TRUE(shows_error_overlay());
    EXPECT_EQ(game->overlay_frames(), 1);
}

TEST_F(PlayTest, DeadGoatLiesUpsideDownUntilTheNextTurn) {
    const Goat dying = game->dying_goat().sprites().at(0);
    answer_correctly(dead_goat);
    EXPECT_TRUE(deadSheep);
    EXPECT_TRUE(played("sounds/DEAD_GOAT.wav"));
    EXPECT_TRUE(dying->isFlipped);
    const Rect where = dying->rect;
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(dying->rect, where);

    next_turn(15);
    EXPECT_FALSE(deadSheep);
    EXPECT_FALSE(game->dying_goat().sprites().at(0)->isFlipped);
}

TEST_F(PlayTest, CorrectAnswerMayBringOneMoreGoat) {
    const std::size_t herd = herd_size();
    answer_correctly(extra_goat);
    EXPECT_EQ(herd_size(), herd + 1);
    EXPECT_EQ(game->level().number_correct, 1);
    EXPECT_EQ(game->play_state(), PlayState::stopped);
    EXPECT_TRUE(shows_error_overlay());
}

TEST_F(PlayTest, FifthCorrectAnswerTurnsTheCountdownBinary) {
    for (int turn = 1; turn <= 4; ++turn) {
        answer_correctly(extra_goat);
        EXPECT_TRUE(shows_countdown("10", {0, 0, 0})) << turn;
        next_turn(16);
    }
    fake.clock.seconds += 3;
    answer_correctly(extra_goat);
    EXPECT_EQ(game->level().number_correct, 5);
    EXPECT_TRUE(shows_countdown("111", {0, 0, 0}));
    next_turn(16);
    fake.clock.seconds += 8;
    frame();
    EXPECT_TRUE(shows_countdown("10", {255, 0, 0}));  // two seconds left
}

// While the picture question's line or the winning line plays, keys and the
// close button are lost, but the system's request ends the game at once.
TEST_F(PlayTest, TheSystemsRequestToEndIsObeyedWhileALineIsAwaited) {
    answer_correctly(picture);
    fake.sound.playing = true;
    EXPECT_FALSE(frame({escape(), QuitRequest{}}));
    EXPECT_TRUE(game->going());
    EXPECT_FALSE(frame({key_y(), TerminateRequest{}}));
    EXPECT_FALSE(game->going());
    EXPECT_TRUE(ask_picture_question) << "the y before it was lost with the frame";
}

TEST_F(PlayTest, BinaryAnswerWinsAndEveryGoatFallsOnceTheLineHasEnded) {
    answer(U"10001");
    EXPECT_TRUE(win);
    EXPECT_TRUE(played("sounds/WIN_GOAT.wav"));
    EXPECT_FALSE(shows_error_overlay());
    EXPECT_FALSE(shows_prompt("Press enter to reset"));

    fake.sound.playing = true;
    EXPECT_FALSE(frame({escape(), QuitRequest{}}));
    EXPECT_TRUE(game->going());

    fake.sound.playing = false;
    EXPECT_TRUE(frame({enter()}));
    EXPECT_EQ(game->play_state(), PlayState::won);
    for (const Goat& goat : game->herd().sprites()) EXPECT_TRUE(goat->isFlipped);
    EXPECT_TRUE(game->dying_goat().sprites().at(0)->isFlipped);
    EXPECT_TRUE(shows_countdown("10", {0, 0, 0}));
    frame({escape()});
    EXPECT_FALSE(game->going());
}

TEST_F(PlayTest, TwoEntersInOneRunningFrameJudgeTheSecondAsEmpty) {
    type(U"99");
    frame({enter(), enter()});
    EXPECT_EQ(game->level().number_incorrect, 2);
    EXPECT_EQ(game->level().answer, U"");
    EXPECT_EQ(fake.sound.played.size(), 2u);
}

TEST_F(PlayTest, KeysOfTheSubmittingFrameAreLostAndTheResetFrameTypesIntoTheNewTurn) {
    type(U"1");
    frame({typed(U'7'), enter(), typed(U'8')});
    EXPECT_EQ(game->level().answer, U"1");
    EXPECT_EQ(game->typed_answer(), U"");
    fake.random.script({16});
    frame({enter(), typed(U'4')});
    EXPECT_EQ(game->typed_answer(), U"4");
}

TEST_F(PlayTest, KeypadEnterDoesNotSubmit) {
    type(U"17");
    frame({KeyPress{Key::keypad_enter, "keypad enter", {}}});
    EXPECT_EQ(game->play_state(), PlayState::running);
    EXPECT_EQ(game->typed_answer(), U"17");
}

// F11 and Alt with either Enter switch between window and full screen in every
// play state, even in a frame skipped while a voice line plays, and do nothing
// else: no typed text, no answer, no next turn.
TEST_F(PlayTest, FullScreenKeysToggleInEveryStateAndReachNothingElse) {
    const Event alt_enter = KeyPress{Key::enter, "return", {}, true};
    const Event alt_keypad_enter = KeyPress{Key::keypad_enter, "keypad enter", {}, true};
    type(U"12");
    frame({f11()});
    EXPECT_TRUE(game->full_screen());
    frame({alt_enter});
    EXPECT_FALSE(game->full_screen());
    frame({alt_keypad_enter, typed(U'3')});
    EXPECT_TRUE(game->full_screen());
    EXPECT_EQ(game->play_state(), PlayState::running);
    EXPECT_EQ(game->typed_answer(), U"123");

    frame({enter()});
    frame({alt_enter});
    EXPECT_EQ(game->play_state(), PlayState::stopped);
    EXPECT_FALSE(game->full_screen());

    next_turn(first_count);
    answer_correctly(picture);
    fake.sound.playing = true;
    EXPECT_FALSE(frame({f11()}));
    EXPECT_TRUE(game->full_screen());
    EXPECT_EQ(game->play_state(), PlayState::picture_question);
}

// A frame skipped while a voice line plays shows the unchanged last frame
// again when the window has switched mode, changed size or been uncovered:
// full screen never shows leftovers. Its keys stay lost.
TEST_F(PlayTest, ASkippedFrameShowsTheLastFrameAgainWhenTheWindowChanged) {
    answer_correctly(picture);
    const std::size_t herd = herd_size();
    fake.sound.playing = true;
    const SurfacePtr last(SDL_DuplicateSurface(screen()));
    const std::size_t shown = presented.size();
    EXPECT_FALSE(frame({key_y()}));
    EXPECT_EQ(presented.size(), shown);
    EXPECT_FALSE(frame({f11(), key_y()}));
    EXPECT_FALSE(frame({WindowChanged{}}));
    EXPECT_FALSE(frame({WindowChanged{}, f11(), WindowChanged{}}));
    ASSERT_EQ(presented.size(), shown + 3);
    for (std::size_t i = shown; i < presented.size(); ++i)
        EXPECT_TRUE(same_pixels(presented[i].get(), last.get())) << i;
    EXPECT_TRUE(ask_picture_question);
    EXPECT_EQ(herd_size(), herd);
}

// What the player switches is told at once, as it now is, to be remembered.
TEST_F(PlayTest, SwitchingFullScreenOrSubtitlesTellsTheNewState) {
    std::vector<std::pair<Setting, bool>> told;
    game->on_choice([&told](Setting setting, bool value) { told.emplace_back(setting, value); });
    frame({f11()});
    frame({f1(), typed(U'4')});
    frame({f11(), f1()});
    const std::vector<std::pair<Setting, bool>> expected{{Setting::full_screen, true},
                                                         {Setting::subtitles, true},
                                                         {Setting::full_screen, false},
                                                         {Setting::subtitles, false}};
    EXPECT_EQ(told, expected);
}

TEST_F(PlayTest, TwoEntersInOneStoppedFrameKeepTheSecondHerd) {
    answer(U"3");
    fake.random.script({16});
    frame({enter(), enter()});
    EXPECT_EQ(game->play_state(), PlayState::running);
    EXPECT_EQ(herd_size() + 1, static_cast<std::size_t>(game->level().get_amount_of_objects()));
}

TEST_F(PlayTest, InputFieldShowsAtMost300PixelsOfText) {
    type(U"888888888888888");
    auto dark_in = [&](int x0, int x1) {
        int n = 0;
        for (int y = 942; y < screen_height; ++y)
            for (int x = x0; x < x1; ++x) n += pixel_at(screen(), x, y) == Colour{0, 0, 0};
        return n;
    };
    EXPECT_GT(dark_in(400, 700), 100);
    EXPECT_EQ(dark_in(700, 880), 0);
    EXPECT_EQ(dark_in(300, 400), 0);
}

TEST_F(PlayTest, YAndNWhileTheTurnRunsAreTyped) {
    frame({key_y(), key_n()});
    EXPECT_EQ(game->typed_answer(), U"yn");
    EXPECT_FALSE(game->shows_picture());
}

// ---- Subtitles ----

class SubtitleTest : public PlayTest {
protected:
    // A game as it starts without a sound device: subtitles on.
    void start_without_sound() {
        game.reset();  // one window at a time
        fake.random.script({first_count});
        game = std::make_unique<Game>(true, keep_copies(), false);
    }
    // A wrong answer whose voice line is the `line`-th of the wrong-number lines.
    void answer_wrongly(int line) {
        type(U"3");
        fake.random.script({line});
        frame({enter()});
    }
    // The top of `text` where it shows centred between the fence (its bottom
    // rail ends at 826) and the question (892), if it does.
    std::optional<int> subtitle_top(const char* text) const {
        int w = 0, h = 0;
        TTF_Font* font = game->scene().subtitle_font();
        TTF_SizeUTF8(font, text, &w, &h);
        for (int top = 826; top + h <= 892; ++top)
            if (text_drawn_at(screen(), font, text, (screen_width - w) / 2, top, {10, 10, 10})) return top;
        return std::nullopt;
    }
    static std::uint32_t duration_of(const char* line) { return platform::silent_player().load(line).duration_ms(); }

    static constexpr const char* society = "And people like you are part of society.";
};

TEST_F(SubtitleTest, WithoutSoundTheSubtitleShowsFromTheAnswerUntilTheLineHasEnded) {
    start_without_sound();
    frame();
    answer_wrongly(6);
    ASSERT_EQ(fake.sound.played, std::vector<std::string>{"sounds/SOCIETY.wav"});
    // Over the error overlay, in the frame of the answer.
    EXPECT_TRUE(shows_error_overlay());
    EXPECT_TRUE(subtitle_top(society));
    fake.ticks.ms += duration_of("sounds/SOCIETY.wav") - 1;
    frame();
    EXPECT_TRUE(subtitle_top(society));
    fake.ticks.ms += 1;
    frame();
    EXPECT_FALSE(subtitle_top(society));
}

TEST_F(SubtitleTest, ANewLineReplacesTheOldSubtitleAndItsTime) {
    start_without_sound();
    answer_wrongly(6);
    next_turn(16);
    fake.ticks.ms += 100;
    answer_wrongly(1);
    EXPECT_FALSE(subtitle_top(society));
    EXPECT_TRUE(subtitle_top("[Buzzer]"));
    // The buzzer is shorter than the line it replaced, and its end ends the subtitle.
    fake.ticks.ms += duration_of("sounds/BUZZER.wav");
    frame();
    EXPECT_FALSE(subtitle_top("[Buzzer]"));
    EXPECT_FALSE(subtitle_top(society));
}

// A line that has not arrived (a web page brings them after its first frame)
// is not heard: its words show for its length, even with subtitles off. Once
// it has arrived it is heard, and the subtitles are as set.
TEST_F(SubtitleTest, WithSoundALineNotYetArrivedShowsItsWordsForItsLength) {
    fake.sound.not_arrived = {"sounds/SOCIETY.wav"};
    answer_wrongly(6);
    EXPECT_TRUE(subtitle_top(society));
    fake.ticks.ms += duration_of("sounds/SOCIETY.wav") - 1;
    frame();
    EXPECT_TRUE(subtitle_top(society));
    fake.ticks.ms += 1;
    frame();
    EXPECT_FALSE(subtitle_top(society));

    fake.sound.not_arrived.clear();
    next_turn(16);
    answer_wrongly(6);
    EXPECT_FALSE(subtitle_top(society));
}

TEST_F(SubtitleTest, WithSoundF1SwitchesThemOnAndOffAndTypesNothing) {
    answer_wrongly(6);
    EXPECT_FALSE(subtitle_top(society));
    // Switched on while the line plays, its subtitle shows at once.
    frame({f1()});
    EXPECT_TRUE(subtitle_top(society));
    frame({f1()});
    EXPECT_FALSE(subtitle_top(society));

    next_turn(16);
    frame({typed(U'1'), f1(), typed(U'2')});
    EXPECT_EQ(game->typed_answer(), U"12");
    EXPECT_TRUE(game->subtitles_on());
}

}  // namespace

// ---- Edge cases of the frame loop: the order of judging, resets, layers ----
// Each of these once changed in the code without any other test noticing.

namespace {

class EdgeCaseTest : public PlayTest {};

// Both are judged, the time-out first: the countdown is read before any key of the frame.
TEST_F(EdgeCaseTest, EnterInTheFrameTheCountdownRunsOutIsJudgedAfterTheTimeOut) {
    type(U"3");
    fake.clock.seconds += 10;
    fake.random.script({0, 0});  // the first line of each list
    frame({enter()});
    EXPECT_EQ(game->level().number_incorrect, 2);
    EXPECT_EQ(game->level().answer, U"3");
    EXPECT_EQ(fake.sound.played,
              (std::vector<std::string>{"sounds/YOUR_MUM_IS_SO_SLOW.wav", "sounds/UH_YOU_SUCK.wav"}));
}

// Counts the herd counts drawn (the level's draw for difficulty 1 asks for 15 to 30).
struct CountingRandom final : platform::RandomSource {
    int uniform(int lo, int hi) override {
        if (lo == 15 && hi == 30) ++counts;
        return std::clamp(16, lo, hi);
    }
    int counts = 0;
};

TEST_F(EdgeCaseTest, TwoEntersInOneStoppedFrameResetTwice) {
    answer(U"3");
    CountingRandom random;
    platform::ScopedSeams counting({nullptr, nullptr, &random, nullptr});
    frame({enter(), enter()});
    EXPECT_EQ(random.counts, 2);
    EXPECT_EQ(game->play_state(), PlayState::running);
}

// The countdown is read only in running frames: the frame that resets still
// shows the value at which the previous turn stopped.
TEST_F(EdgeCaseTest, TheResetFrameStillShowsThePreviousCountdown) {
    frame();
    fake.clock.seconds += 3;
    answer(U"3");
    EXPECT_TRUE(shows_countdown("7", {0, 0, 0}));
    fake.clock.seconds += 5;
    next_turn(16);
    EXPECT_TRUE(shows_countdown("7", {0, 0, 0}));
    frame();
    EXPECT_TRUE(shows_countdown("10", {0, 0, 0}));
}

TEST_F(EdgeCaseTest, YAndNInTheStoppedOrWonStateDoNothing) {
    answer(U"3");
    const std::size_t herd = herd_size();
    const std::size_t lines = fake.sound.played.size();
    frame({key_y(), key_n()});
    EXPECT_EQ(herd_size(), herd);
    EXPECT_EQ(fake.sound.played.size(), lines);
    EXPECT_FALSE(game->shows_picture());
    EXPECT_EQ(game->play_state(), PlayState::stopped);

    next_turn(17);
    answer(U"10001");
    ASSERT_EQ(game->play_state(), PlayState::won);
    frame({key_y(), key_n()});
    EXPECT_EQ(herd_size(), 16u);
    EXPECT_FALSE(played("sounds/YES_PICTURE.wav"));
    EXPECT_FALSE(played("sounds/NO_PICTURE.wav"));
    EXPECT_FALSE(game->shows_picture());
}

TEST_F(EdgeCaseTest, CountdownBannerTitleAndLabelLieOverTheErrorOverlay) {
    // An overlay that covers the whole frame, so that whatever lies under it is hidden.
    game->scene().pictures().error_overlay = solid(screen_width, screen_height, overlay_red);
    answer(U"3");
    ASSERT_TRUE(shows_error_overlay());
    EXPECT_TRUE(shows_countdown("10", {0, 0, 0}));
    EXPECT_TRUE(text_drawn_at(screen(), game->scene().large_font(), "Orvandel", 230, 1));
    EXPECT_TRUE(text_drawn_at(screen(), game->scene().small_font(), "Vantorek", 905, 972));
    // The banner's body, away from the title's letters.
    SurfacePtr plain(
        SDL_ConvertSurface(game->scene().pictures().banner.get(), game->scene().pictures().banner->format, 0));
    const int x = plain->w - 20, y = plain->h / 2;
    EXPECT_EQ(pixel_at(screen(), 200 + x, y), pixel_at(plain.get(), x, y));
}

TEST_F(EdgeCaseTest, TwoYPressesInOnePictureQuestionFrameAnswerTwice) {
    answer_correctly(picture);
    const std::size_t herd = herd_size();
    frame({key_y(), key_y()});
    EXPECT_EQ(herd_size(), herd + 2);
    EXPECT_EQ(std::count(fake.sound.played.begin(), fake.sound.played.end(), "sounds/YES_PICTURE.wav"), 2);
    EXPECT_TRUE(game->shows_picture());
}

// The field, and with it the cursor bar that a key press shows, is gone from
// the frame in which the answer is given.
TEST_F(EdgeCaseTest, NoInputFieldInTheFrameOfAnAnswer) {
    type(U"8");
    const auto bar_pixels = [&] {
        int n = 0;
        for (int y = 942; y < 942 + 40; ++y)
            for (int x = 400; x < 440; ++x) n += pixel_at(screen(), x, y) == Colour{0, 0, 0};
        return n;
    };
    ASSERT_GT(bar_pixels(), 0);
    frame({enter()});
    EXPECT_EQ(bar_pixels(), 0);
}

}  // namespace
