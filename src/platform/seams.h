// The seams that tests replace: the wall clock, the millisecond ticks, the
// performance counter, the random source and sound playback. The game reads
// them through wall_clock(), ticks(), performance_counter(), random() and
// sound(); a test swaps in its own with ScopedSeams, so that no test sleeps or
// depends on chance. The open devices note here what they put in force for
// the whole process (OpenDevices). The seams and the devices are the state
// kept here; the platform's other process-wide pieces (the silent player, the
// libraries, the signals' mask, SDL's hints) live with what they serve, and
// HACKING.md lists them all.
#pragma once

#include "platform/audio.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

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

// A clock finer than a millisecond, for the frame limiter: counts since some
// fixed moment, counts_per_second() of them a second. sleep() lets the given
// number of counts pass (at least that many; the system may add a little).
class PerformanceCounter {
public:
    virtual ~PerformanceCounter() = default;
    virtual std::uint64_t now() = 0;
    virtual std::uint64_t counts_per_second() = 0;
    virtual void sleep(std::uint64_t counts) = 0;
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

// Replacements for the real seams. A null member leaves the current one in place.
struct Seams {
    WallClock* clock = nullptr;
    TickCount* ticks = nullptr;
    RandomSource* random = nullptr;
    SoundPlayer* sound = nullptr;
    PerformanceCounter* counter = nullptr;
};

WallClock& wall_clock();
TickCount& ticks();
PerformanceCounter& performance_counter();
RandomSource& random();
// The player that a test put in place; else the open mixer's; else the
// silent player, which still checks that the voice lines can be read.
SoundPlayer& sound();

// What the open devices put in force while they are open: the libraries the
// mixer's player, the window its pixel format. Each sets its own on opening
// and clears it on closing.
struct OpenDevices {
    SoundPlayer* mixer_player = nullptr;
    std::uint32_t display_format = 0;  // an SDL_PixelFormatEnum; 0 (SDL_PIXELFORMAT_UNKNOWN): no window
};
OpenDevices& open_devices();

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

// Loads a voice line through sound() and plays it once, keeping no hold on it:
// it plays to its end.
void play_file(const std::string& path);

}  // namespace brimvale::platform
