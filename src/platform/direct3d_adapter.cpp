#include "platform/direct3d_adapter.h"

namespace brimvale::platform {

// Linux has no Direct3D: its renderers draw through OpenGL or the processor.
std::string direct3d_adapter_of(SDL_Renderer*) { return {}; }

}  // namespace brimvale::platform
