#include "platform/system.h"

#include "platform/audio.h"
#include "platform/text.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

namespace brimvale::platform {

Libraries::Libraries() {
    // One subsystem at a time: SDL undoes a whole call when any part of it
    // fails, and a missing sound device must not take the window's video down.
    for (const Uint32 subsystem : {SDL_INIT_EVENTS, SDL_INIT_TIMER, SDL_INIT_VIDEO, SDL_INIT_AUDIO})
        SDL_InitSubSystem(subsystem);
    IMG_Init(IMG_INIT_PNG);
    fonts_ = TTF_Init() == 0;
    mixer_ = open_mixer();
    open_devices().mixer_player = mixer_.get();
}

Libraries::~Libraries() {
    open_devices().mixer_player = nullptr;
    mixer_.reset();
    Mix_Quit();
    if (fonts_) TTF_Quit();
    IMG_Quit();
    SDL_Quit();
}

std::filesystem::path executable_dir() {
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) return self.parent_path();
    // SDL gives the folder in UTF-8, whatever the system's own encoding.
    char* base = SDL_GetBasePath();
    std::filesystem::path dir = base ? path_of_utf8(base) : ".";
    SDL_free(base);
    return std::filesystem::absolute(dir);
}

}  // namespace brimvale::platform
