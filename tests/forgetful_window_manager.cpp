// A window manager that forgets the first window it is asked to map, as
// openbox does with a map request that comes while it starts (or replaces
// another manager). Every later request is granted, and a window's own moves
// and resizes are too. Prints "ready" once it holds the screen; runs until
// it is killed.
#include <X11/Xlib.h>

#include <cstdio>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);
    bool forgot = false;
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapRequest) {
            if (!forgot) {
                forgot = true;
                continue;
            }
            XMapWindow(display, event.xmaprequest.window);
        } else if (event.type == ConfigureRequest) {
            const XConfigureRequestEvent& request = event.xconfigurerequest;
            XWindowChanges changes{request.x,     request.y,       request.width, request.height,
                                   request.border_width, request.above, request.detail};
            XConfigureWindow(display, request.window, static_cast<unsigned>(request.value_mask), &changes);
        }
        XFlush(display);
    }
}
