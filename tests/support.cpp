/*
 * Stands in for chance and sound in tests, reads single pixels back from surfaces, and writes the
 * pictures and damaged fonts that tests feed to the game. A bad scripted number, pixel position or
 * font table is recorded as a test failure and the helper carries on. Colour, alpha and colour key
 * checks share one bounds-checked read. The font writers load the font relative to the working
 * directory, change it in memory and write it elsewhere, so they must run while that directory
 * holds the assets.
 */
#include "support.h"

#include "pixels.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

namespace brimvale::testing {

int FakeRandom::uniform(int lo, int hi) {
    ++draws;
    // Scripted numbers win over always(). One outside the range is still used up and returned
    // unclamped, after marking the test as failed.
    if (!scripted_.empty()) {
        const int value = scripted_.front();
        scripted_.pop_front();
        EXPECT_TRUE(value >= lo && value <= hi) << "scripted " << value << " outside [" << lo << ", " << hi << "]";
        return value;
    }
    // Clamping lets one setting serve different ranges: always(0) gives 0 for [0, 9] but 1 for [1,
    // 4].
    if (always_) return std::clamp(*always_, lo, hi);
    return fallback_.uniform(lo, hi);
}

platform::Sound FakeSoundPlayer::load(const std::string& path) {
    if (!std::filesystem::is_regular_file(path)) throw FatalError("cannot load sound " + path + ": no such file");
    loaded.push_back(path);
    // As long as the game's own silent player finds the line lasts.
    std::uint32_t duration_ms = 0;
    try {
        duration_ms = platform::silent_player().load(path).duration_ms();
    } catch (const FatalError&) {
    }
    return platform::Sound(path, nullptr, duration_ms);
}

SdlWithWindow::SdlWithWindow() : display(1000, 992, "test") {}

Uint32 raw_pixel_at(SDL_Surface* surface, int x, int y) {
    // Outside the surface nothing is read; the 0 only lets the test run on after the recorded
    // failure.
    if (x < 0 || y < 0 || x >= surface->w || y >= surface->h) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") outside " << surface->w << " by " << surface->h;
        return 0;
    }
    return read_pixel(surface, x, y);
}

Colour pixel_at(SDL_Surface* surface, int x, int y) {
    Colour c;
    SDL_GetRGB(raw_pixel_at(surface, x, y), surface->format, &c.r, &c.g, &c.b);
    return c;
}

Uint8 alpha_at(SDL_Surface* surface, int x, int y) {
    Uint8 r, g, b, a;
    SDL_GetRGBA(raw_pixel_at(surface, x, y), surface->format, &r, &g, &b, &a);
    return a;
}

bool is_keyed(SDL_Surface* image, int x, int y) {
    Uint32 key = 0;
    // SDL_GetColorKey fails when no key is set, and then no pixel is read. Both values are in the
    // surface's own format, so they compare directly.
    return SDL_GetColorKey(image, &key) == 0 && raw_pixel_at(image, x, y) == key;
}

TempPng::TempPng(const std::filesystem::path& p, SDL_Surface* picture) : path(p) {
    std::filesystem::create_directories(path.parent_path());
    EXPECT_EQ(IMG_SavePNG(picture, platform::utf8_of(path).c_str()), 0) << SDL_GetError();
}

TempPng::~TempPng() {
    std::error_code ignored;
    // The error code keeps the destructor from throwing. Directories made by the constructor stay.
    std::filesystem::remove(path, ignored);
}

SurfacePtr make_rgba(int w, int h, Colour fill, Uint8 alpha) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, fill.r, fill.g, fill.b, alpha));
    return s;
}

void put_pixel(SDL_Surface* surface, int x, int y, Colour colour, Uint8 alpha) {
    SDL_Rect r{x, y, 1, 1};
    SDL_FillRect(surface, &r, SDL_MapRGBA(surface->format, colour.r, colour.g, colour.b, alpha));
}

// The old directory is noted before the change, so nested objects lead back step by step.
ScopedWorkingDir::ScopedWorkingDir(const std::filesystem::path& dir) : previous(std::filesystem::current_path()) {
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
}

ScopedWorkingDir::~ScopedWorkingDir() { std::filesystem::current_path(previous); }

namespace {

std::string game_font_bytes() {
    std::ifstream in("assets/Minecraft.ttf", std::ios::binary);
    EXPECT_TRUE(in) << "assets/Minecraft.ttf";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_bytes(const std::filesystem::path& to, std::string_view bytes) {
    std::filesystem::create_directories(to.parent_path());
    std::ofstream(to, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::uint32_t big_endian_32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    // Without the unsigned cast a byte of 0x80 or more would be sign-extended over the bytes
    // already read.
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

}  // namespace

void write_half_font(const std::filesystem::path& to) {
    const std::string font = game_font_bytes();
    write_bytes(to, std::string_view(font).substr(0, font.size() / 2));
}

// Where the font's table `tag` starts; 0 when it has none. The table
// directory: from byte 12, one 16-byte entry per table (tag, checksum, offset, length).
std::pair<std::size_t, std::size_t> find_table(const std::string& font, std::string_view tag) {
    // The table count is the 16-bit number at byte 4, so the shift drops the two bytes after it.
    const std::size_t tables = big_endian_32(font, 4) >> 16;
    for (std::size_t i = 0; i < tables; ++i) {
        const std::size_t entry = 12 + 16 * i;
        if (font.compare(entry, 4, tag) == 0) return {big_endian_32(font, entry + 8), big_endian_32(font, entry + 12)};
    }
    ADD_FAILURE() << "the font has no " << tag << " table";
    return {0, 0};
}

void write_font_without_outlines(const std::filesystem::path& to) {
    std::string font = game_font_bytes();
    const auto [glyf, length] = find_table(font, "glyf");
    // Offsets and lengths stay true, so only the glyph data is spoilt, not the table directory.
    std::fill_n(font.begin() + glyf, length, '\xFF');
    write_bytes(to, font);
}

void write_font_without_advances(const std::filesystem::path& to, const std::string& table) {
    std::string font = game_font_bytes();
    // The count sits at bytes 34 and 35, the low half of the four bytes read from 32.
    const std::size_t hhea = find_table(font, "hhea").first;
    // The header's last field counts the metrics; each is an advance width and a left side bearing.
    const std::size_t metrics = big_endian_32(font, hhea + 32) & 0xFFFF;
    if (table == "hhea") {
        font[hhea + 34] = font[hhea + 35] = '\0';
    } else {
        const std::size_t hmtx = find_table(font, "hmtx").first;
        // Only the two advance bytes of each four-byte metric are cleared; the bearing stays.
        for (std::size_t i = 0; i < metrics; ++i) font[hmtx + 4 * i] = font[hmtx + 4 * i + 1] = '\0';
    }
    write_bytes(to, font);
}

}  // namespace brimvale::testing
