// Preloaded into the real game (LD_PRELOAD) to note when each frame is shown:
// every SDL_RenderPresent appends the wall clock in nanoseconds, one a line,
// to the file named by BRIMVALE_PRESENT_LOG. The game itself is not changed.
#include <SDL.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

std::FILE* log_file() {
    static std::FILE* file = [] {
        const char* path = std::getenv("BRIMVALE_PRESENT_LOG");
        return path ? std::fopen(path, "w") : nullptr;
    }();
    return file;
}

}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static const auto real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    real(renderer);
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (std::FILE* file = log_file()) {
        std::fprintf(file, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(file);
    }
}
