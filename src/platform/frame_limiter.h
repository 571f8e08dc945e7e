// Keeps the frame loop at its frame rate.
#pragma once

#include <cstdint>

namespace brimvale::platform {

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
