// Which graphics adapter a renderer of SDL's draws with, where it draws
// through Direct3D: the one thing about the drawing's device that only
// Windows can tell, beside OpenGL's GL_RENDERER that every desktop can
// (display_desktop.cpp). The build picks direct3d_adapter.cpp (no Direct3D)
// or direct3d_adapter_windows.cpp.
#pragma once

#include <string>

struct SDL_Renderer;

namespace brimvale::platform {

// The adapter's description as Direct3D gives it, with its PCI vendor and
// device numbers: "Microsoft Basic Render Driver (PCI 1414:008c)"; under wine
// followed by the OpenGL device that wine draws with: "NVIDIA GeForce GTX 470
// (PCI 10de:06cd), under wine over llvmpipe (LLVM 15.0.6, 256 bits)". Empty
// for a renderer that does not draw through Direct3D, or where Direct3D does
// not say.
std::string direct3d_adapter_of(SDL_Renderer* renderer);

}  // namespace brimvale::platform
