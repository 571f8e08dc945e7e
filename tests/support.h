// Test doubles for the platform's seams and small helpers for reading pixels.
#pragma once

#include "platform.h"
#include "sdl_handles.h"
#include "types.h"

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace brimvale::testing {

class FakeClock final : public platform::WallClock {
public:
    std::int64_t now_seconds() override { return seconds; }
    std::int64_t seconds = 1'700'000'000;
};

class FakeTicks final : public platform::TickCount {
public:
    std::uint32_t now_ms() override { return ms; }
    std::uint32_t ms = 1000;
};

// Counts microseconds; sleeping only moves the count on.
class FakeCounter final : public platform::PerformanceCounter {
public:
    std::uint64_t now() override { return counts; }
    std::uint64_t counts_per_second() override { return 1'000'000; }
    void sleep(std::uint64_t slept) override { counts += slept; }
    std::uint64_t counts = 5'000'000;
};

// Hands out scripted numbers first (each must lie in the asked range), then
// falls back to a fixed-seed generator, so runs repeat exactly.
class FakeRandom final : public platform::RandomSource {
public:
    explicit FakeRandom(std::uint32_t seed = 12345) : fallback_(seed) {}
    int uniform(int lo, int hi) override;
    void script(std::initializer_list<int> values) { scripted_.insert(scripted_.end(), values); }
    // From now on, every draw gives the given value clamped into its range.
    void always(std::optional<int> value) { always_ = value; }
    std::size_t draws = 0;

private:
    std::deque<int> scripted_;
    std::optional<int> always_;
    platform::Mt19937Random fallback_;
};

// Records what was loaded and played. Loading checks that the file exists, so
// a missing voice line fails as it would with a sound card, and reads its
// duration from it (0 for a file that is no WAV). `busy` is set by the test,
// and so are the lines that have not arrived yet (as in a web page).
class FakeSoundPlayer final : public platform::SoundPlayer {
public:
    platform::Sound load(const std::string& path) override;
    void play(const platform::Sound& sound) override {
        note_start(sound, not_arrived.contains(sound.path()));
        played.push_back(sound.path());
    }
    bool busy() override { return playing; }
    std::vector<std::string> loaded;
    std::vector<std::string> played;
    std::set<std::string> not_arrived;
    bool playing = false;
};

// All five fakes, in force for the fixture's lifetime.
struct FakePlatform {
    FakeClock clock;
    FakeTicks ticks;
    FakeRandom random;
    FakeSoundPlayer sound;
    FakeCounter counter;
    platform::ScopedSeams seams{{&clock, &ticks, &random, &sound, &counter}};
};

// SDL started with a (dummy) window open, as the game has it while it loads.
struct SdlWithWindow {
    SdlWithWindow();
    platform::Libraries libraries;
    platform::Display display;
};

// One pixel, as stored, and its colour and alpha. Reading a run-length encoded
// picture decodes it: copy a large one with SDL_ConvertSurface before reading
// it pixel by pixel.
Uint32 raw_pixel_at(SDL_Surface* surface, int x, int y);
Colour pixel_at(SDL_Surface* surface, int x, int y);
Uint8 alpha_at(SDL_Surface* surface, int x, int y);
// Whether the pixel is left out when the picture is drawn (it holds the colour key).
bool is_keyed(SDL_Surface* image, int x, int y);

// A PNG written for one test; removed with the object.
struct TempPng {
    TempPng(const std::filesystem::path& path, SDL_Surface* picture);
    ~TempPng();
    std::filesystem::path path;
};

// A 32-bit RGBA surface filled with `fill`.
SurfacePtr make_rgba(int w, int h, Colour fill, Uint8 alpha = 255);
void put_pixel(SDL_Surface* surface, int x, int y, Colour colour, Uint8 alpha = 255);

// Goes into `dir` for its lifetime (the game resolves data paths against the working directory).
struct ScopedWorkingDir {
    explicit ScopedWorkingDir(const std::filesystem::path& dir);
    ~ScopedWorkingDir();
    std::filesystem::path previous;
};

// Damaged copies of the game's font (assets/Minecraft.ttf, read from the
// working directory), made at test time: the first half of the file only, or
// the whole file with every glyph's outline overwritten, so that the font opens
// but the font library can neither measure nor draw a character.
void write_half_font(const std::filesystem::path& to);
void write_font_without_outlines(const std::filesystem::path& to);
// The game's font with every advance width zero, either in the table of
// metrics ("hmtx") or by the count of metrics in its header ("hhea") set to zero.
void write_font_without_advances(const std::filesystem::path& to, const std::string& table);

}  // namespace brimvale::testing
