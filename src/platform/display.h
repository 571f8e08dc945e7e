// The game's window, and the pixel format that every frame and picture uses.
// Each kind of system has its own way of opening the window
// (display_desktop.cpp, display_web.cpp); display.cpp has what they share.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Surface;

namespace brimvale::platform {

// The game always draws a frame of a fixed logical size; present() scales it
// to the window with nearest-neighbour sampling and letterboxing, so that the
// pixel art stays crisp at any window size.
class Display {
public:
    // Opens the window, in full screen when `full_screen` is set. Throws
    // FatalError when the window cannot be opened.
    Display(int frame_width, int frame_height, const std::string& caption, bool full_screen = false);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    void present(SDL_Surface* frame);

    // The window's icon in the title bar and task switcher; SDL keeps its own
    // copy, so `icon` may be freed afterwards. Its colour key is see-through.
    void set_icon(SDL_Surface* icon);

    // Between a window and full screen at the desktop's own resolution (no
    // mode change); the frame keeps its crisp, letterboxed scaling either way.
    // A window system that refuses leaves the window as it was.
    void toggle_full_screen();
    bool full_screen() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The pixel format (an SDL_PixelFormatEnum) that pictures are converted to so
// that drawing them needs no conversion. Throws FatalError while no window is open.
std::uint32_t display_format();

}  // namespace brimvale::platform
