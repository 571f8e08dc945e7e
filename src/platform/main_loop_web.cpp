#include "platform/frame_limiter.h"
#include "platform/main_loop.h"

#include <emscripten.h>

namespace brimvale::platform {

namespace {

// Everything the browser's loop needs between its calls, owned on the heap:
// the page's loop outlives the call that started it.
struct WebLoop {
    std::unique_ptr<FrameLoopBody> body;
    FrameLimiter clock;
    int fps = 0;
};

void on_refresh(void* arg) {
    auto* loop = static_cast<WebLoop*>(arg);
    if (!loop->clock.due(loop->fps)) return;
    if (loop->body->frame()) return;

    emscripten_cancel_main_loop();
    std::unique_ptr<WebLoop> owned(loop);
    const int status = owned->body->exit_status();
    // The game and its libraries shut down (the sound device closes) before
    // the page is told that the program has ended.
    owned.reset();
    emscripten_force_exit(status);
}

}  // namespace

int run_frame_loop(std::unique_ptr<FrameLoopBody> body, int fps) {
    auto loop = std::make_unique<WebLoop>();
    loop->body = std::move(body);
    loop->fps = fps;
    // Called once per display refresh (requestAnimationFrame). This does not
    // return: the browser's loop takes over from here.
    emscripten_set_main_loop_arg(on_refresh, loop.release(), 0, true);
    return 0;
}

}  // namespace brimvale::platform
