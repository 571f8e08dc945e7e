#include "platform/seams.h"

#include "platform/page.h"

#include <SDL.h>

#include <chrono>
#include <thread>
#include <unistd.h>

namespace brimvale::platform {

namespace {

// The system's clock; in a web page, one that stands still while the page is hidden.
class SystemClock final : public WallClock {
public:
    std::int64_t now_seconds() override { return countdown_clock_seconds(); }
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

// The platform's process-wide state, made at its first use: the real seams,
// what tests put in their place, and what the open devices put in force.
struct ProcessState {
    SystemClock clock;
    SdlTicks ticks;
    SdlPerformanceCounter counter;
    // The random source that goats, the level and the reactions share.
    Mt19937Random random;
    // What tests put in place; empty members fall back to the real seams.
    Seams overrides;
    OpenDevices devices;
};

ProcessState& process() {
    static ProcessState state;
    return state;
}

}  // namespace

Mt19937Random::Mt19937Random() {
    std::random_device device;
    const auto now = static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::seed_seq seed{device(), device(), now, static_cast<std::uint32_t>(getpid())};
    engine_.seed(seed);
}

int Mt19937Random::uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine_); }

WallClock& wall_clock() { return process().overrides.clock ? *process().overrides.clock : process().clock; }
TickCount& ticks() { return process().overrides.ticks ? *process().overrides.ticks : process().ticks; }
PerformanceCounter& performance_counter() {
    return process().overrides.counter ? *process().overrides.counter : process().counter;
}
RandomSource& random() { return process().overrides.random ? *process().overrides.random : process().random; }
SoundPlayer& sound() {
    const ProcessState& state = process();
    if (state.overrides.sound) return *state.overrides.sound;
    return state.devices.mixer_player ? *state.devices.mixer_player : silent_player();
}

OpenDevices& open_devices() { return process().devices; }

void play_file(const std::string& path) { sound().play(sound().load(path)); }

ScopedSeams::ScopedSeams(const Seams& replacement) : previous_(process().overrides) {
    Seams& now = process().overrides;
    if (replacement.clock) now.clock = replacement.clock;
    if (replacement.ticks) now.ticks = replacement.ticks;
    if (replacement.random) now.random = replacement.random;
    if (replacement.sound) now.sound = replacement.sound;
    if (replacement.counter) now.counter = replacement.counter;
}

ScopedSeams::~ScopedSeams() { process().overrides = previous_; }

}  // namespace brimvale::platform
