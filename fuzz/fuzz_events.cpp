// The event translation, given any stream of key-downs (repeats included),
// key-ups, text events with any bytes, and other events: no fault, and the
// game sees at most one event per SDL event, and text that came
// without a key is never taken for one of the keys the shell tells apart.
#include "platform.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <variant>

using namespace brimvale;

namespace {

constexpr SDL_Keycode keys[] = {SDLK_a,    SDLK_7,     SDLK_RETURN, SDLK_KP_ENTER, SDLK_ESCAPE, SDLK_BACKSPACE,
                                SDLK_LEFT, SDLK_y,     SDLK_n,      SDLK_F1,       SDLK_F11,    SDLK_LALT};

struct Events {
    Events() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) std::abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Events sdl;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    int pushed = 0;
    for (std::size_t at = 0; at < size && pushed < 200;) {
        // The low six bits choose the kind and the key (or the text's length), the top two the flags.
        const std::uint8_t head = data[at++];
        const unsigned low = head & 0x3Fu;
        SDL_Event e{};
        switch (low % 5) {
        case 0:
        case 1:
            e.type = low % 5 == 0 ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.keysym.sym = keys[(low / 5) % std::size(keys)];
            e.key.keysym.mod = head & 0x80 ? KMOD_LALT : KMOD_NONE;
            e.key.repeat = head & 0x40 ? 1 : 0;
            break;
        case 2: {
            e.type = SDL_TEXTINPUT;
            const std::size_t n = std::min<std::size_t>({low / 5 + (head >> 6) * 13, size - at, sizeof e.text.text - 1});
            std::memcpy(e.text.text, data + at, n);
            at += n;
            break;
        }
        case 3: e.type = SDL_QUIT; break;
        default: e.type = SDL_MOUSEMOTION; break;
        }
        if (SDL_PushEvent(&e) == 1) ++pushed;
    }
    const auto events = platform::take_events();
    if (events.size() > static_cast<std::size_t>(pushed)) std::abort();
    // A press without a key's name is text from no key, which the shell never takes for one of its keys.
    for (const Event& event : events)
        if (const auto* press = std::get_if<KeyPress>(&event); press && press->name.empty() && press->key != Key::other)
            std::abort();
    return 0;
}
