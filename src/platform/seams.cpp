#include "platform/seams.h"

#include <SDL.h>

#include <chrono>
#include <thread>
#include <unistd.h>

namespace brimvale::platform {

namespace {

class SystemClock final : public WallClock {
public:
    std::int64_t now_seconds() override {
        using namespace std::chrono;
        return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    }
};

class SdlTicks final : public TickCount {
public:
    std::uint32_t now_ms() override { return SDL_GetTicks(); }
};

class SdlPerformanceCounter final : public PerformanceCounter {
public:
    std::uint64_t now() override { return SDL_GetPerformanceCounter(); }
    std::uint64_t counts_per_second() override { return SDL_GetPerformanceFrequency(); }
    void sleep(std::uint64_t counts) override {
        // SDL_Delay sleeps whole milliseconds; the frame limiter needs finer.
        const auto nanoseconds = static_cast<std::int64_t>(counts * 1e9 / static_cast<double>(counts_per_second()));
        std::this_thread::sleep_for(std::chrono::nanoseconds(nanoseconds));
    }
};

SystemClock system_clock_seam;
SdlTicks sdl_ticks_seam;
SdlPerformanceCounter sdl_counter_seam;

// The process-wide random source that goats, the level and the reactions share.
Mt19937Random& process_random() {
    static Mt19937Random random;
    return random;
}

// What tests put in place; empty members fall back to the real seams.
Seams& overrides() {
    static Seams seams;
    return seams;
}

}  // namespace

Mt19937Random::Mt19937Random() {
    std::random_device device;
    const auto now = static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::seed_seq seed{device(), device(), now, static_cast<std::uint32_t>(getpid())};
    engine_.seed(seed);
}

int Mt19937Random::uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine_); }

WallClock& wall_clock() { return overrides().clock ? *overrides().clock : system_clock_seam; }
TickCount& ticks() { return overrides().ticks ? *overrides().ticks : sdl_ticks_seam; }
PerformanceCounter& performance_counter() { return overrides().counter ? *overrides().counter : sdl_counter_seam; }
RandomSource& random() { return overrides().random ? *overrides().random : process_random(); }
SoundPlayer& sound() {
    if (overrides().sound) return *overrides().sound;
    return device_player();
}

void play_file(const std::string& path) { sound().play(sound().load(path)); }

ScopedSeams::ScopedSeams(const Seams& replacement) : previous_(overrides()) {
    Seams& now = overrides();
    if (replacement.clock) now.clock = replacement.clock;
    if (replacement.ticks) now.ticks = replacement.ticks;
    if (replacement.random) now.random = replacement.random;
    if (replacement.sound) now.sound = replacement.sound;
    if (replacement.counter) now.counter = replacement.counter;
}

ScopedSeams::~ScopedSeams() { overrides() = previous_; }

}  // namespace brimvale::platform
