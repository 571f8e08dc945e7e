/*
 * Runs the frames in a blocking loop, waiting on the limiter before each.
 */
#include "platform/frame_limiter.h"
#include "platform/main_loop.h"

namespace brimvale::platform {

int run_frame_loop(std::unique_ptr<FrameLoopBody> body, int fps) {
    FrameLimiter clock;
    do {
        clock.wait(fps);
    } while (body->frame());
    // Read first, since reset() destroys the body.
    const int status = body->exit_status();
    body.reset();
    return status;
}

}  // namespace brimvale::platform
