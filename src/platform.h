// The platform layer: the only place that talks to the operating system and to
// SDL about anything other than drawing. It owns library start-up, the window,
// the event pump, the clocks, the random source and the audio device.
//
// The clocks, the random source and sound playback are seams: the game reads
// them through wall_clock(), ticks(), random() and sound(), and a test swaps in
// its own with ScopedSeams, so that no test sleeps or depends on chance.
#pragma once

#include "types.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Surface;

namespace brimvale::platform {

// Whole seconds since the epoch.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual std::int64_t now_seconds() = 0;
};

// Milliseconds since some fixed moment; only differences mean anything.
class TickCount {
public:
    virtual ~TickCount() = default;
    virtual std::uint32_t now_ms() = 0;
};

// The game's one source of chance.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniformly drawn whole number in [lo, hi], both included.
    virtual int uniform(int lo, int hi) = 0;

    template <typename T> const T& pick(const std::vector<T>& choices) {
        return choices.at(static_cast<std::size_t>(uniform(0, static_cast<int>(choices.size()) - 1)));
    }
};

// The real random source, seeded differently on every run unless a seed is given.
class Mt19937Random final : public RandomSource {
public:
    Mt19937Random();
    explicit Mt19937Random(std::uint32_t seed) : engine_(seed) {}
    int uniform(int lo, int hi) override;

private:
    std::mt19937 engine_;
};

// A voice line loaded into memory. Copies share the same samples. A sound that
// has started keeps playing to its end even when every copy is gone.
class Sound {
public:
    Sound() = default;
    Sound(std::string path, std::shared_ptr<void> samples) : path_(std::move(path)), samples_(std::move(samples)) {}
    const std::string& path() const { return path_; }
    const std::shared_ptr<void>& samples() const { return samples_; }

private:
    std::string path_;
    std::shared_ptr<void> samples_;
};

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Reads a WAV file (path relative to the working directory). Throws
    // FatalError naming the file when it cannot be read.
    virtual Sound load(const std::string& path) = 0;
    // Plays once, no looping, on any free channel; returns at once.
    virtual void play(const Sound& sound) = 0;
    // Whether any sound is still playing.
    virtual bool busy() = 0;
};

// Replacements for the real seams. A null member leaves the current one in place.
struct Seams {
    WallClock* clock = nullptr;
    TickCount* ticks = nullptr;
    RandomSource* random = nullptr;
    SoundPlayer* sound = nullptr;
};

WallClock& wall_clock();
TickCount& ticks();
RandomSource& random();
SoundPlayer& sound();

// Loads a voice line and plays it once, keeping no hold on it: it plays to its end.
void play_file(const std::string& path);

// Puts the given seams in force for its lifetime, then restores the previous ones.
class ScopedSeams {
public:
    explicit ScopedSeams(const Seams& replacement);
    ~ScopedSeams();
    ScopedSeams(const ScopedSeams&) = delete;
    ScopedSeams& operator=(const ScopedSeams&) = delete;

private:
    Seams previous_;
};

// The absolute directory that holds the running executable.
std::filesystem::path executable_dir();

// UTF-8 at the borders (SDL's text events, the font library), code points inside.
std::u32string utf8_to_u32(std::string_view utf8);
std::string u32_to_utf8(std::u32string_view text);

// Starts SDL and its image, font and mixer libraries, and shuts them down again.
// A library that fails to start is noted, never fatal here. While the mixer is
// open it serves as sound() (unless a test has put its own in place); without it
// a silent player that still checks that the voice lines can be read does.
class Libraries {
public:
    Libraries();
    ~Libraries();
    Libraries(const Libraries&) = delete;
    Libraries& operator=(const Libraries&) = delete;

    bool fonts_available() const { return fonts_; }
    bool sound_available() const { return sound_; }

private:
    bool fonts_ = false;
    bool sound_ = false;
    std::unique_ptr<SoundPlayer> player_;
};

// The game's window. The game always draws a frame of a fixed logical size;
// present() scales it to the window with nearest-neighbour sampling and
// letterboxing, so that the pixel art stays crisp at any window size.
class Display {
public:
    // Throws FatalError when the window cannot be opened.
    Display(int frame_width, int frame_height, const std::string& caption);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    void present(SDL_Surface* frame);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The pixel format (an SDL_PixelFormatEnum) that pictures are converted to so
// that drawing them needs no conversion. Throws FatalError while no window is open.
std::uint32_t display_format();

// All events that are pending now, in order, as the game sees them: key presses
// carry the text they typed, key repeats are dropped.
std::vector<Event> take_events();

// Caps the frame loop: each wait() returns no sooner than 1/fps seconds after
// the previous one returned.
class FrameLimiter {
public:
    void wait(int fps);

private:
    std::uint32_t last_ms_ = 0;
    bool started_ = false;
};

}  // namespace brimvale::platform
