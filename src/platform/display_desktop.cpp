// The window on the desktop: sized to fit the screen, letterboxed by SDL's
// renderer, switched to full screen by the game.
#include "platform/display_desktop.h"

#include "platform/direct3d_adapter.h"
#include "platform/display_impl.h"
#include "platform/window_show.h"
#include "sdl_handles.h"
#include "types.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace brimvale::platform {

namespace {

// The largest size of the frame's shape that fits the desktop's usable area;
// the frame's own size where that fits.
void initial_window_size(int frame_width, int frame_height, int& width, int& height) {
    width = frame_width;
    height = frame_height;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    // Leave room for the window's title bar and borders.
    const double room_w = usable.w * 0.95, room_h = usable.h * 0.92;
    const double fit = std::min({1.0, room_w / frame_width, room_h / frame_height});
    width = std::max(1, static_cast<int>(frame_width * fit));
    height = std::max(1, static_cast<int>(frame_height * fit));
}

bool is_full_screen(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

// The window manager's frame and title bar come on top of the window's size.
// Where the window with them does not fit the usable area (a small screen, a
// tall title bar), the window shrinks to the frame's shape until they do and
// is centred again. Gives false while the window manager has not told their
// sizes yet, which comes some frames after the window shows.
bool fit_decorations_into_usable_area(SDL_Window* window, int frame_width, int frame_height) {
    SDL_Rect usable;
    int top = 0, left = 0, bottom = 0, right = 0, width = 0, height = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0 || top + left + bottom + right == 0)
        return false;
    if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &usable) != 0) return true;
    SDL_GetWindowSize(window, &width, &height);
    const int room_w = usable.w - left - right, room_h = usable.h - top - bottom;
    if ((width <= room_w && height <= room_h) || room_w <= 0 || room_h <= 0) return true;
    const double fit = std::min(static_cast<double>(room_w) / frame_width, static_cast<double>(room_h) / frame_height);
    width = std::max(1, static_cast<int>(frame_width * fit));
    height = std::max(1, static_cast<int>(frame_height * fit));
    SDL_SetWindowSize(window, width, height);
    SDL_SetWindowPosition(window, usable.x + left + (room_w - width) / 2, usable.y + top + (room_h - height) / 2);
    return true;
}

// The GL_RENDERER text of the OpenGL context that the renderer named
// `renderer` draws with; empty for a renderer without one. A renderer that
// has just been made leaves its context the current one.
std::string gl_renderer_of(std::string_view renderer) {
    if (renderer.rfind("opengl", 0) != 0 || SDL_GL_GetCurrentContext() == nullptr) return {};
    using GetString = const unsigned char* (*)(unsigned);
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned gl_renderer = 0x1F01;  // GL_RENDERER
    const unsigned char* text = get_string ? get_string(gl_renderer) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
}

std::string renderer_name(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "";
}

bool contains_ignoring_case(std::string_view text, std::string_view part) {
    if (part.empty()) return false;
    // std::search rather than its ranges form, which clang's fuzzing build cannot compile with this library.
    const auto same = [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); };
    return std::search(text.begin(), text.end(), part.begin(), part.end(), same) != text.end();
}

// SDL picks OpenGL first on Linux, Direct3D on Windows. Where that is drawn
// by the processor (no GPU: Mesa's llvmpipe, softpipe or swrast; Windows'
// basic display driver or WARP; wine's Direct3D over such an OpenGL),
// scaling the frame through it costs several times what SDL's software
// renderer on the window's own pixels does, so that one takes over. A
// player's own SDL_RENDER_DRIVER or SDL_FRAMEBUFFER_ACCELERATION wins, and a
// window system that has no pixels of its own for a window keeps OpenGL.
RendererPtr make_renderer(SDL_Window* window) {
    RendererPtr first(SDL_CreateRenderer(window, -1, 0));
    const bool player_chose = SDL_GetHint(SDL_HINT_RENDER_DRIVER) || SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    if (!first) return first;
    const std::string name = renderer_name(first.get());
    std::string device = gl_renderer_of(name);
    if (device.empty()) device = direct3d_adapter_of(first.get());
    if (choose_renderer(name, device, player_chose) == RendererChoice::keep) return first;
    first.reset();
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    RendererPtr software(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
    return software ? std::move(software) : RendererPtr(SDL_CreateRenderer(window, -1, 0));
}

}  // namespace

RendererChoice choose_renderer(std::string_view renderer, std::string_view device, bool player_chose) {
    if (player_chose || renderer == "software") return RendererChoice::keep;
    // Microsoft's own adapters (PCI vendor 1414) are all drawn by the
    // processor: the basic render and display drivers, WARP, Hyper-V's video.
    for (const std::string_view processor : {"llvmpipe", "softpipe", "swrast", "software rasterizer",
                                             "Microsoft Basic", "(PCI 1414:"})
        if (contains_ignoring_case(device, processor)) return RendererChoice::software;
    return RendererChoice::keep;
}

Display::Display(int frame_width, int frame_height, const std::string& caption, bool full_screen)
    : impl_(std::make_unique<Impl>()) {
    if (auto problem = no_display_problem(SDL_getenv("SDL_VIDEODRIVER"), SDL_GetCurrentVideoDriver()))
        throw FatalError("cannot open the window: " + *problem);
    int width = 0, height = 0;
    initial_window_size(frame_width, frame_height, width, height);
    // Made hidden and then shown, as SDL would, by show_window(): on X11 it
    // also shows while a window manager starts.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | (full_screen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    impl_->window.reset(SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                         flags));
    if (!impl_->window) throw FatalError(std::string("cannot open the window: ") + SDL_GetError());
    show_window(impl_->window.get());
    impl_->frame_width = frame_width;
    impl_->frame_height = frame_height;
    impl_->decoration_checks_left = 5 * 60;
    impl_->renderer = make_renderer(impl_->window.get());
    if (!impl_->renderer) throw FatalError(std::string("cannot open the window's renderer: ") + SDL_GetError());
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_RenderSetLogicalSize(impl_->renderer.get(), frame_width, frame_height);
    impl_->make_frame_texture(frame_width, frame_height, "cannot create the window's frame: ");
}

void Display::Impl::before_present() {
    if (decoration_checks_left <= 0 || is_full_screen(window.get())) return;
    --decoration_checks_left;
    if (fit_decorations_into_usable_area(window.get(), frame_width, frame_height)) decoration_checks_left = 0;
}

void Display::set_icon(SDL_Surface* icon) { SDL_SetWindowIcon(impl_->window.get(), icon); }

void Display::toggle_full_screen() {
    SDL_SetWindowFullscreen(impl_->window.get(), full_screen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool Display::full_screen() const { return is_full_screen(impl_->window.get()); }

std::optional<std::string> no_display_problem(const char* requested, const char* chosen) {
    if ((requested != nullptr && *requested != '\0') || chosen == nullptr) return std::nullopt;
    const std::string driver = chosen;
    if (driver != "offscreen" && driver != "dummy") return std::nullopt;
    return "no display could be opened (SDL fell back to its \"" + driver +
           "\" driver, which shows nothing); start the game from a desktop session";
}

}  // namespace brimvale::platform
