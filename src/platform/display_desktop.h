// The desktop window's two decisions, apart from SDL so that they can be
// tested alone: whether SDL found a display at all, and which renderer draws.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brimvale::platform {

// Why the window could not be seen, or nothing. Without a display SDL falls
// back to a driver that shows nothing ("offscreen", "dummy") and the game would
// run unseen until killed; `requested` is the driver the player named in
// SDL_VIDEODRIVER (null or empty: none), which is taken as meant.
std::optional<std::string> no_display_problem(const char* requested, const char* chosen);

// Which renderer draws the frame into the window: the one SDL made first
// (`keep`), or SDL's software renderer with the window's own pixels. `renderer`
// is the name of the renderer SDL made ("opengl", "direct3d", "software", ...),
// `device` what draws for it: its OpenGL driver's GL_RENDERER text, or its
// Direct3D adapter's description (direct3d_adapter.h), empty where neither
// says; `player_chose` whether the player set SDL_RENDER_DRIVER or
// SDL_FRAMEBUFFER_ACCELERATION.
enum class RendererChoice { keep, software };
RendererChoice choose_renderer(std::string_view renderer, std::string_view device, bool player_chose);

}  // namespace brimvale::platform
