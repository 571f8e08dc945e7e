// Keeps the frame loop at its frame rate.
#pragma once

#include <cstdint>

namespace brimvale::platform {

class PerformanceCounter;

// Caps the frame loop at exactly `fps` frames a second on average: the frames'
// deadlines lie at exact multiples of 1/fps seconds from the first wait() on
// the performance counter, and wait() returns no sooner than the next one. The
// loop never runs faster than that, and a frame that ran late does not make
// the following ones hurry.
class FrameLimiter {
public:
    void wait(int fps);
    // The same schedule without sleeping, for a loop that the system calls
    // back at its display's rate (a browser's): whether a frame is due now. A
    // call up to a quarter frame before its deadline counts as on time, since
    // refreshes never fall exactly on the schedule and the next one would come
    // a whole refresh late.
    bool due(int fps);

private:
    // The next frame's deadline on the performance counter, and a frame's length, in counts.
    struct Deadline {
        std::uint64_t at;
        std::uint64_t frame;
    };

    // Starts the schedule at `now` when it has not started at `fps` yet.
    bool starts(std::uint64_t now, int fps);
    Deadline next_deadline(PerformanceCounter& counter) const;
    // The next frame goes at `now`.
    void take_frame(std::uint64_t now, Deadline next);
    void restart(std::uint64_t now, int fps);

    int fps_ = 0;               // 0 before the first wait()
    std::uint64_t start_ = 0;   // the counter at the schedule's start
    std::uint64_t frames_ = 0;  // deadlines since start_
};

}  // namespace brimvale::platform
