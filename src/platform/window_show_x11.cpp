// Linux desktop: showing the window on X11 also while a window manager starts.
//
// SDL 2.26 maps the window and then waits, without a limit, for its MapNotify.
// When a window manager starts (or `openbox --replace` takes over) just as the
// game shows its window, the map request goes to a manager that drops it: the
// window stays unmapped, no MapNotify ever comes, and the game hangs with no
// window. So, while SDL waits, a short-lived thread with a connection of its
// own looks at the window after a moment and, while it is still unmapped,
// asks for its map again: the manager that runs by then takes that request,
// maps the window, and the MapNotify that SDL waits for comes. (Once the
// window is mapped that event always comes: SDL listens for it from the
// window's creation on.) In the usual start SDL's wait ends within
// milliseconds and the thread does nothing. Xlib is safe to use from two
// threads here: SDL's X11 driver calls XInitThreads() when it starts, before
// any window.
#include "platform/window_show.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace brimvale::platform {

namespace {

// A window manager maps a window within a few milliseconds, even on a busy
// machine; half a second without the map means the request was lost.
constexpr std::chrono::milliseconds patience{500};

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// Watches the window from its own thread for as long as SDL_ShowWindow()
// runs in the main thread. The window lives for all of that time: the main
// thread is in SDL showing it, and the destructor ends the thread first.
class MapWatch {
public:
    MapWatch(std::string display_name, Window window)
        : display_name_(std::move(display_name)), window_(window), thread_([this] { watch(); }) {}
    ~MapWatch() {
        {
            std::lock_guard lock(mutex_);
            shown_ = true;
        }
        shown_changed_.notify_all();
        thread_.join();
    }
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;

private:
    // Whether SDL has shown the window within the given time.
    bool shown_within(std::chrono::milliseconds time) {
        std::unique_lock lock(mutex_);
        return shown_changed_.wait_for(lock, time, [this] { return shown_; });
    }

    void watch() {
        if (shown_within(patience)) return;
        // The connection is opened only now, so the usual start makes none.
        const DisplayPtr display(XOpenDisplay(display_name_.c_str()));
        if (!display) return;
        do {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display.get(), window_, &attributes) == 0) return;
            if (attributes.map_state == IsUnmapped) {
                XMapRaised(display.get(), window_);
                XFlush(display.get());
            }
        } while (!shown_within(patience));
    }

    std::string display_name_;
    Window window_;
    std::mutex mutex_;
    std::condition_variable shown_changed_;
    bool shown_ = false;
    std::thread thread_;  // last: it starts once the rest is made
};

}  // namespace

void show_window(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        SDL_ShowWindow(window);
        return;
    }
    const MapWatch watch(DisplayString(info.info.x11.display), info.info.x11.window);
    SDL_ShowWindow(window);
}

}  // namespace brimvale::platform
