// The frame loop, as the system runs it. On the desktop the loop is the
// game's own: it sleeps until each frame is due. In a web page the browser
// owns the loop and calls back once per display refresh; a frame runs only
// when the same exact schedule says it is due. Which of the two is built is
// chosen by the build (main_loop_desktop.cpp or main_loop_web.cpp).
#pragma once

#include <memory>

namespace brimvale::platform {

// What the loop runs: one frame at a time, until the program should end.
class FrameLoopBody {
public:
    virtual ~FrameLoopBody() = default;
    // One frame. False once the program ends after it.
    virtual bool frame() = 0;
    // The program's exit status, once frame() has given false.
    virtual int exit_status() const = 0;
};

// Runs `body` at `fps` frames a second, on the frame limiter's exact
// schedule (in a web page on a display slower than that: a frame at every
// refresh), until its frame() gives false; then destroys it and ends the
// program with its exit status. On the desktop that status is returned. In a
// web page this never returns: the page gets the status when the program ends.
int run_frame_loop(std::unique_ptr<FrameLoopBody> body, int fps);

}  // namespace brimvale::platform
