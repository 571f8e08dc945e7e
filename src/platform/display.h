// The game's window, and the pixel format that every frame and picture uses.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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

// Why the window could not be seen, or nothing. Without a display SDL falls
// back to a driver that shows nothing ("offscreen", "dummy") and the game would
// run unseen until killed; `requested` is the driver the player named in
// SDL_VIDEODRIVER (null or empty: none), which is taken as meant.
std::optional<std::string> no_display_problem(const char* requested, const char* chosen);

// Which renderer draws the frame into the window: the one SDL made first
// (`keep`), or SDL's software renderer with the window's own pixels. `renderer`
// is the name of the renderer SDL made ("opengl", "software", ...), `gl_renderer`
// its OpenGL driver's GL_RENDERER text (empty without OpenGL), and `player_chose`
// whether the player set SDL_RENDER_DRIVER or SDL_FRAMEBUFFER_ACCELERATION.
enum class RendererChoice { keep, software };
RendererChoice choose_renderer(std::string_view renderer, std::string_view gl_renderer, bool player_chose);

// The pixel format (an SDL_PixelFormatEnum) that pictures are converted to so
// that drawing them needs no conversion. Throws FatalError while no window is open.
std::uint32_t display_format();

}  // namespace brimvale::platform
