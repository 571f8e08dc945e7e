// Windows sends no signals. The game is a windowed program, so it has no
// console whose Ctrl+C or close button could ask it to end either: a shutdown
// or log-off reaches its window, and SDL turns the window's close into the
// game's own quit. Nothing here waits for the event pump, and nothing needs
// holding back while SDL starts its threads.
#include "platform/signals.h"

#include <SDL.h>

namespace brimvale::platform {

struct ProcessSignals::Saved {};

ProcessSignals::ProcessSignals() {
    // As on Linux: SDL installs no handlers of its own.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

ProcessSignals::~ProcessSignals() = default;

bool termination_requested() { return false; }

// A windowed program may start without standard streams at all; Windows
// hands out no small numbers that a window system's connection could take
// instead, and a write to a missing stream fails quietly.
void open_missing_standard_streams() {}

// A write to a pipe whose reader has gone fails with an error on Windows; it
// never ends the process.
void ignore_broken_pipes() {}

}  // namespace brimvale::platform
