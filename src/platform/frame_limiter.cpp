#include "platform/frame_limiter.h"

#include "platform/seams.h"

#include <SDL.h>

namespace brimvale::platform {

void FrameLimiter::wait(int fps) {
    // Rounded up, so that the loop never runs faster than the cap.
    const auto frame_ms = static_cast<std::uint32_t>((1000 + fps - 1) / fps);
    std::uint32_t now = ticks().now_ms();
    if (started_ && now - last_ms_ < frame_ms) {
        SDL_Delay(frame_ms - (now - last_ms_));
        now = ticks().now_ms();
    }
    started_ = true;
    last_ms_ = now;
}

}  // namespace brimvale::platform
