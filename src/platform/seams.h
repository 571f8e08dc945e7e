// The seams that tests replace: the wall clock, the millisecond ticks, the
// performance counter, the random source and sound playback. The game reads
// them through wall_clock(), ticks(), performance_counter(), random() and
// sound(); a test swaps in its own with ScopedSeams, so that no test sleeps or
// depends on chance.
#pragma once

#include <cstdint>
#include <memory>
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

// A voice line loaded into memory. Copies share the same samples. A sound that
// has started keeps playing to its end even when every copy is gone.
class Sound {
public:
    Sound() = default;
    Sound(std::string path, std::shared_ptr<void> samples, std::uint32_t duration_ms = 0)
        : path_(std::move(path)), samples_(std::move(samples)), duration_ms_(duration_ms) {}
    const std::string& path() const { return path_; }
    const std::shared_ptr<void>& samples() const { return samples_; }
    // How long the line lasts, in milliseconds, whether or not it is heard.
    std::uint32_t duration_ms() const { return duration_ms_; }

private:
    std::string path_;
    std::shared_ptr<void> samples_;
    std::uint32_t duration_ms_ = 0;
};

// The latest line a player started. `number` counts the starts (0: none yet),
// so that the same line started twice in a row is told apart.
struct StartedLine {
    std::string path;
    std::uint32_t duration_ms = 0;
    std::uint64_t number = 0;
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
    // What play() started last, heard or not: the game shows its subtitle.
    const StartedLine& latest_start() const { return latest_start_; }

protected:
    // Every player's play() notes the line here, also when nothing is heard.
    void note_start(const Sound& sound) {
        latest_start_ = {sound.path(), sound.duration_ms(), latest_start_.number + 1};
    }

private:
    StartedLine latest_start_;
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
SoundPlayer& sound();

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

// The player that sound() gives when no test has put its own in place: the
// mixer's while it is open, else a silent one. Only the audio device sets it.
void set_device_player(SoundPlayer* player);

}  // namespace brimvale::platform
