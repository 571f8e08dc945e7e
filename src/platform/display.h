// The game's window, and the pixel format that every frame and picture uses.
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
    // Throws FatalError when the window cannot be opened.
    Display(int frame_width, int frame_height, const std::string& caption);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    void present(SDL_Surface* frame);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The pixel format (an SDL_PixelFormatEnum) that pictures are converted to so
// that drawing them needs no conversion. Throws FatalError while no window is open.
std::uint32_t display_format();

}  // namespace brimvale::platform
