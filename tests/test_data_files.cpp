// The game's own data files, opened through the game's loaders as the game
// opens them: the scene's pictures, the goat sheet, the font and every voice
// line. Beyond "it loads", each check guards something a player would see or
// hear go wrong: a key colour leaking into a drawing, a goat that does not
// walk, a digit the font cannot show, a voice line that clips or is silent.
#include "counting_objects.h"
#include "pixels.h"
#include "subtitles.h"
#include "support.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace brimvale;
using namespace brimvale::testing;

namespace {

class DataFiles : public ::testing::Test {
protected:
    SdlWithWindow sdl;
};

// The first see-through pixel that cannot be reached from the picture's edge
// through other see-through pixels: the key colour used inside the drawing.
std::optional<std::pair<int, int>> enclosed_see_through(SDL_Surface* image) {
    const int w = image->w, h = image->h;
    std::vector<char> reached(static_cast<std::size_t>(w * h), 0);
    std::deque<std::pair<int, int>> todo;
    auto visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        char& seen = reached[static_cast<std::size_t>(y * w + x)];
        if (seen || !is_keyed(image, x, y)) return;
        seen = 1;
        todo.emplace_back(x, y);
    };
    for (int x = 0; x < w; ++x) visit(x, 0), visit(x, h - 1);
    for (int y = 0; y < h; ++y) visit(0, y), visit(w - 1, y);
    while (!todo.empty()) {
        const auto [x, y] = todo.front();
        todo.pop_front();
        visit(x + 1, y), visit(x - 1, y), visit(x, y + 1), visit(x, y - 1);
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!reached[static_cast<std::size_t>(y * w + x)] && is_keyed(image, x, y)) return std::pair{x, y};
    return std::nullopt;
}

struct PictureCase {
    const char* file;
    double scale;
    ColourKey key;
    Rect size_range;  // as drawn: smallest width and height (x, y), largest (w, h)
    bool holes_allowed;  // fence rails frame the grass behind them
    std::vector<std::pair<double, double>> solid;  // points that must be drawn, as fractions of the size
    std::vector<std::pair<double, double>> clear;  // points that must be see-through
};

// The scene's pictures with the scales and keys the game loads them with.
const std::vector<PictureCase> pictures{
    // A vertical tile's rail reaches its top and bottom edges so stacked tiles join.
    {"vertical_fence.png", 2, top_left_pixel, {16, 32, 96, 128}, true, {{0.5, 0.0}, {0.5, 0.99}, {0.5, 0.2}}, {}},
    {"horizontal_fence.png", 2, top_left_pixel, {20, 16, 80, 64}, true, {{0.1, 0.5}, {0.5, 0.3}}, {}},
    {"tree.png", 0.5, top_left_pixel, {60, 120, 200, 160}, false, {{0.5, 0.35}, {0.5, 0.9}}, {{0.02, 0.98}}},
    // The error cross covers the whole 1000 by 992 frame.
    {"x.png", 8, top_left_pixel, {960, 960, 1040, 1040}, false, {{0.5, 0.5}, {0.15, 0.12}, {0.85, 0.88}},
     {{0.5, 0.1}, {0.5, 0.9}, {0.1, 0.5}, {0.9, 0.5}}},
    {"banner.png", 1, Colour{0, 0, 0}, {560, 40, 640, 60}, false, {{0.5, 0.5}, {0.05, 0.5}}, {}},
    {"dall-schaf-white-f.png", 4, top_left_pixel, {400, 400, 480, 500}, false, {{0.5, 0.4}, {0.05, 0.5}}, {}},
    {"dall-schaf-white-m.png", 4, top_left_pixel, {400, 400, 480, 500}, false, {{0.5, 0.4}, {0.05, 0.5}}, {}},
    // The window's icon: a goat's head, see-through in the corners around it.
    {"icon.png", 1, top_left_pixel, {64, 64, 64, 64}, false, {{0.5, 0.5}, {0.5, 0.9}}, {{0.5, 0.02}, {0.02, 0.98}}},
};

TEST_F(DataFiles, ScenePicturesLoadAndKeepTheirKeyColourOutsideTheDrawing) {
    for (const auto& c : pictures) {
        SCOPED_TRACE(c.file);
        auto [image, bounds] = load_image(c.file, c.key, c.scale);
        ASSERT_NE(image, nullptr);
        EXPECT_GE(bounds.w, c.size_range.x);
        EXPECT_GE(bounds.h, c.size_range.y);
        EXPECT_LE(bounds.w, c.size_range.w);
        EXPECT_LE(bounds.h, c.size_range.h);
        auto at = [&](std::pair<double, double> p) {
            return std::pair{std::min(bounds.w - 1, static_cast<int>(p.first * bounds.w)),
                             std::min(bounds.h - 1, static_cast<int>(p.second * bounds.h))};
        };
        for (const auto& p : c.solid) {
            const auto [x, y] = at(p);
            EXPECT_FALSE(is_keyed(image.get(), x, y)) << "not drawn at " << x << ", " << y;
        }
        for (const auto& p : c.clear) {
            const auto [x, y] = at(p);
            EXPECT_TRUE(is_keyed(image.get(), x, y)) << "drawn at " << x << ", " << y;
        }
        if (!c.holes_allowed) {
            const auto hole = enclosed_see_through(image.get());
            EXPECT_FALSE(hole) << "key colour inside the drawing at " << hole->first << ", " << hole->second;
        }
    }
}

TEST_F(DataFiles, ErrorCrossIsRedAtItsCentre) {
    auto [image, bounds] = load_image("x.png", top_left_pixel, 8);
    const Colour centre = pixel_at(image.get(), bounds.w / 2, bounds.h / 2);
    EXPECT_GT(centre.r, 150);
    EXPECT_LT(centre.g, 90);
    EXPECT_LT(centre.b, 90);
}

// The banner is keyed by black: anything black inside its body would let the
// grass show through behind the title.
TEST_F(DataFiles, BannerBodyHoldsNoPureBlack) {
    auto [image, bounds] = load_image("banner.png", Colour{0, 0, 0});
    for (int y = bounds.h / 10; y < bounds.h * 8 / 10; ++y)
        for (int x = bounds.w / 20; x < bounds.w * 19 / 20; ++x)
            ASSERT_FALSE(pixel_at(image.get(), x, y) == (Colour{0, 0, 0})) << "pure black at " << x << ", " << y;
}

TEST_F(DataFiles, GoatSheetGivesSixteenWalkingFramesOnBlack) {
    const FrameSet frames = SpriteSheet("assets/goat_walk.png").load_2dstrip({0, 0, 63, 63}, 4, Colour{0, 0, 0});
    for (const char* direction : {"down", "left", "right", "up"}) {
        const auto& walk = frames.at(direction);
        ASSERT_EQ(walk.size(), 4u) << direction;
        for (std::size_t i = 0; i < walk.size(); ++i) {
            SCOPED_TRACE(std::string(direction) + " frame " + std::to_string(i));
            SDL_Surface* frame = walk[i].get();
            ASSERT_EQ(frame->w, 63);
            ASSERT_EQ(frame->h, 63);
            for (auto [x, y] : {std::pair{0, 0}, {62, 0}, {0, 62}, {62, 62}}) EXPECT_TRUE(is_keyed(frame, x, y));
            EXPECT_FALSE(is_keyed(frame, 31, 32)) << "no goat body in the middle";
            // The goat fills a good part of its frame, so it can be counted.
            int left = 63, right = -1, top = 63, bottom = -1;
            for (int y = 0; y < 63; ++y)
                for (int x = 0; x < 63; ++x)
                    if (!is_keyed(frame, x, y))
                        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                        bottom = std::max(bottom, y);
            EXPECT_GE(right - left, 25);
            EXPECT_GE(bottom - top, 35);
            const auto hole = enclosed_see_through(frame);
            EXPECT_FALSE(hole) << "black inside the goat at " << hole->first << ", " << hole->second;
            // Legs move: no two neighbouring frames of a walk are the same picture.
            SDL_Surface* next = walk[(i + 1) % walk.size()].get();
            bool differs = false;
            for (int y = 0; y < 63 && !differs; ++y)
                for (int x = 0; x < 63 && !differs; ++x) differs = raw_pixel_at(frame, x, y) != raw_pixel_at(next, x, y);
            EXPECT_TRUE(differs) << "same picture as the next frame";
        }
    }
}

TEST_F(DataFiles, FontShowsTheTitleAndEveryDigitAtBothSizes) {
    // The full-width digits come from input methods that type East Asian forms.
    const std::u32string digits = U"0123456789\uFF10\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16\uFF17\uFF18\uFF19";
    for (int size : {48, 20}) {
        SCOPED_TRACE(size);
        FontPtr font(TTF_OpenFont("assets/Minecraft.ttf", size));
        ASSERT_NE(font, nullptr) << TTF_GetError();
        for (char32_t ch : digits) EXPECT_TRUE(TTF_GlyphIsProvided32(font.get(), ch)) << static_cast<Uint32>(ch);
        for (const char* text : {"0123456789", "\xEF\xBC\x97", "Orvandel", "How many goats are there?"}) {
            SurfacePtr rendered(TTF_RenderUTF8_Blended(font.get(), text, SDL_Color{0, 0, 0, 255}));
            ASSERT_NE(rendered, nullptr) << text;
            EXPECT_TRUE(has_ink(rendered.get(), 128)) << text;
        }
    }
    std::ifstream licence("assets/Minecraft.ttf.LICENSE");
    const std::string text{std::istreambuf_iterator<char>(licence), {}};
    EXPECT_NE(text.find("OFL"), std::string::npos) << "the font's licence travels with it";
}

const std::vector<std::string> voice_lines{
    "UH_YOU_SUCK", "BUZZER", "TRY_AGAIN", "SO_WRONG_IDIOT", "COUNT_FEET", "DRUNK", "SOCIETY",
    "ARE_YOU_DUMB_THIS_IS_NOT_EVEN_A_NUMBER", "DO_YOU_TRY", "NORMAL_PEOPLE_NUMBERS", "TEACH_COUNTING",
    "YOUR_MUM_IS_SO_SLOW", "CONCENTRATE", "SO_SLOW", "DIE_STUPIDITY",
    "SO_CLOSE", "START_DOUBTING", "PICTURE_QUESTION", "DEAD_GOAT", "WIN_GOAT",
    "LEVEL_PROGRESSION_0", "LEVEL_PROGRESSION_1", "LEVEL_PROGRESSION_2",
    "YES_PICTURE", "NO_PICTURE",
};

struct WavFree {
    void operator()(Uint8* samples) const { SDL_FreeWAV(samples); }
};
struct ChunkFree {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};

// Each line plays through the mixer, lasts long enough to be heard and short
// enough not to hold up the game, and neither clips nor whispers.
TEST_F(DataFiles, VoiceLinesAreAudible16BitWavsOfHalfASecondToFiveSeconds) {
    for (const auto& name : voice_lines) {
        const std::string path = "sounds/" + name + ".wav";
        SCOPED_TRACE(path);
        std::unique_ptr<Mix_Chunk, ChunkFree> chunk(Mix_LoadWAV(path.c_str()));
        EXPECT_NE(chunk, nullptr) << Mix_GetError();

        SDL_AudioSpec wav{};
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        ASSERT_NE(SDL_LoadWAV(path.c_str(), &wav, &buffer, &length), nullptr) << SDL_GetError();
        const std::unique_ptr<Uint8, WavFree> samples(buffer);
        ASSERT_EQ(wav.format, AUDIO_S16LSB);
        ASSERT_TRUE(wav.channels == 1 || wav.channels == 2);
        const double seconds = static_cast<double>(length) / (2.0 * wav.channels * wav.freq);
        EXPECT_GE(seconds, 0.5);
        EXPECT_LE(seconds, 5.0);
        int peak = 0;
        for (Uint32 i = 0; i + 1 < length; i += 2) {
            Sint16 sample = 0;
            std::memcpy(&sample, buffer + i, 2);
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        }
        EXPECT_LT(peak, 32767) << "clips";
        // Lines share one loudness, not one peak: the steady buzzer peaks lowest, near 8000.
        EXPECT_GT(peak, 6000) << "too quiet";
    }
}

struct Loudness {
    double integrated = 0;  // LUFS
    double true_peak = 0;   // dBTP
};

// ffmpeg's EBU R128 meter on one file; nothing when ffmpeg is not at hand or says nothing readable.
std::optional<Loudness> measure_loudness(const std::string& path) {
    const std::string command =
        "ffmpeg -hide_banner -nostats -i '" + path + "' -af ebur128=peak=true -f null - 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return std::nullopt;
    std::string output;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) output += buffer;
    const auto summary = output.rfind("Summary:");
    if (summary == std::string::npos) return std::nullopt;
    Loudness result;
    const auto integrated = output.find("I:", summary);
    const auto peak = output.find("Peak:", summary);
    if (integrated == std::string::npos || peak == std::string::npos) return std::nullopt;
    result.integrated = std::strtod(output.c_str() + integrated + 2, nullptr);
    result.true_peak = std::strtod(output.c_str() + peak + 5, nullptr);
    return result;
}

// A player who turned the volume up for a quiet line must not be blasted by
// the next one: every line is within 1 LU of -16 LUFS and of each other, and
// no true peak passes -1 dBTP.
TEST_F(DataFiles, VoiceLinesShareOneLoudnessWithoutClipping) {
    if (std::system("ffmpeg -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no loudness meter (ffmpeg) at hand";
    double quietest = 0, loudest = -100;
    for (const auto& name : voice_lines) {
        const std::string path = "sounds/" + name + ".wav";
        SCOPED_TRACE(path);
        const auto loudness = measure_loudness(path);
        ASSERT_TRUE(loudness) << "ffmpeg gave no summary";
        EXPECT_NEAR(loudness->integrated, -16.0, 1.0);
        EXPECT_LE(loudness->true_peak, -1.0);
        quietest = std::min(quietest, loudness->integrated);
        loudest = std::max(loudest, loudness->integrated);
    }
    EXPECT_LE(loudest - quietest, 1.0);
}

}  // namespace

namespace {

// Every voice line has its subtitle, and the longest fits the frame: at most
// two lines of at most the frame's width less its margins, in the 66 pixels
// between the fence and the question.
TEST_F(DataFiles, EverySubtitleFitsBetweenTheFenceAndTheQuestion) {
    SubtitleView view("assets/Minecraft.ttf");
    const int width = screen_width - 2 * SubtitleView::margin;
    auto fits = [&](std::string_view text, int within) {
        const auto lines = view.lines(text, within);
        int widest = 0, w = 0, h = 0;
        for (const auto& line : lines) {
            TTF_SizeUTF8(view.font(), line.c_str(), &w, &h);
            widest = std::max(widest, w);
        }
        EXPECT_LE(static_cast<int>(lines.size()) * TTF_FontLineSkip(view.font()), 66) << text;
        return widest <= within;
    };
    for (const auto& name : voice_lines) {
        const std::string_view text = subtitle_for("sounds/" + name + ".wav");
        EXPECT_FALSE(text.empty()) << name << " has no subtitle";
        EXPECT_TRUE(fits(text, width)) << text;
    }
    // A line too wide for one is broken into two that fit.
    EXPECT_EQ(view.lines("Oh, how lovely. Do you want to take a picture?", 400).size(), 2u);
    EXPECT_TRUE(fits("Oh, how lovely. Do you want to take a picture?", 400));
}

}  // namespace
