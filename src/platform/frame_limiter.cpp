#include "platform/frame_limiter.h"

#include "platform/seams.h"

namespace brimvale::platform {

void FrameLimiter::wait(int fps) {
    PerformanceCounter& counter = performance_counter();
    const std::uint64_t now = counter.now();
    if (fps != fps_) {
        restart(now, fps);
        return;
    }

    const std::uint64_t per_second = counter.counts_per_second();
    ++frames_;
    // Whole counts from the start, so that rounding never adds up over a run.
    const std::uint64_t deadline = start_ + frames_ * per_second / static_cast<std::uint64_t>(fps);
    if (now < deadline) {
        counter.sleep(deadline - now);
        return;
    }
    // Late by less than a frame: this frame goes at once and the schedule
    // stands, so the average stays exact. Later than that (a stall, a slow
    // start of a turn): the schedule starts afresh from now rather than
    // rushing through the frames it missed.
    if (now - deadline >= per_second / static_cast<std::uint64_t>(fps)) restart(now, fps);
}

bool FrameLimiter::due(int fps) {
    PerformanceCounter& counter = performance_counter();
    const std::uint64_t now = counter.now();
    if (fps != fps_) {
        restart(now, fps);
        return true;
    }

    const std::uint64_t per_second = counter.counts_per_second();
    const std::uint64_t per_frame = per_second / static_cast<std::uint64_t>(fps);
    const std::uint64_t deadline = start_ + (frames_ + 1) * per_second / static_cast<std::uint64_t>(fps);
    if (now + per_frame / 4 < deadline) return false;
    ++frames_;
    // As in wait(): late by a frame or more, the schedule starts afresh.
    if (now > deadline && now - deadline >= per_frame) restart(now, fps);
    return true;
}

void FrameLimiter::restart(std::uint64_t now, int fps) {
    fps_ = fps;
    start_ = now;
    frames_ = 0;
}

}  // namespace brimvale::platform
