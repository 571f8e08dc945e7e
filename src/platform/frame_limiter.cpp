#include "platform/frame_limiter.h"

#include "platform/seams.h"

namespace brimvale::platform {

void FrameLimiter::wait(int fps) {
    PerformanceCounter& counter = performance_counter();
    const std::uint64_t now = counter.now();
    if (starts(now, fps)) return;
    const Deadline next = next_deadline(counter);
    if (now < next.at) counter.sleep(next.at - now);
    take_frame(now, next);
}

bool FrameLimiter::due(int fps) {
    PerformanceCounter& counter = performance_counter();
    const std::uint64_t now = counter.now();
    if (starts(now, fps)) return true;
    const Deadline next = next_deadline(counter);
    if (now + next.frame / 4 < next.at) return false;
    take_frame(now, next);
    return true;
}

bool FrameLimiter::starts(std::uint64_t now, int fps) {
    if (fps == fps_) return false;
    restart(now, fps);
    return true;
}

FrameLimiter::Deadline FrameLimiter::next_deadline(PerformanceCounter& counter) const {
    const std::uint64_t per_second = counter.counts_per_second();
    const auto fps = static_cast<std::uint64_t>(fps_);
    // Whole counts from the start, so that rounding never adds up over a run.
    return {start_ + (frames_ + 1) * per_second / fps, per_second / fps};
}

// Late by less than a frame: the schedule stands, so the average stays
// exact. Later than that (a stall, a slow start of a turn): the schedule
// starts afresh from now rather than rushing through the frames it missed.
void FrameLimiter::take_frame(std::uint64_t now, Deadline next) {
    ++frames_;
    if (now > next.at && now - next.at >= next.frame) restart(now, fps_);
}

void FrameLimiter::restart(std::uint64_t now, int fps) {
    fps_ = fps;
    start_ = now;
    frames_ = 0;
}

}  // namespace brimvale::platform
