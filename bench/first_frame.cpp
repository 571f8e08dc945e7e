// Starts the game as a player does and ends the process the moment a frame is
// shown: with "green" the bare green field of start-up, otherwise the first
// full frame. Timed as a whole process against bare_window, it tells how long a
// player looks at an empty or a green window before the game appears.
//   first_frame [green]
#include "main-window.h"

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    using namespace brimvale;
    const int presents = argc > 1 && std::string(argv[1]) == "green" ? 1 : 2;
    int shown = 0;
    try {
        platform::Libraries libraries;
        Game game(libraries.fonts_available(), [&](SDL_Surface*) {
            if (++shown == presents) std::_Exit(0);
        });
        platform::FrameLimiter clock;
        clock.wait(Game::fps);
        game.frame(platform::take_events());
    } catch (const FatalError& error) {
        return error.status;
    }
    return 1;
}
