// A web page gets no signals: the browser ends the game with its tab. No
// standard stream is missing there, no pipe breaks, and the page has no
// thread to spare for a watchdog.
#include "platform/signals.h"

#include <SDL.h>

namespace brimvale::platform {

struct ProcessSignals::Saved {};

ProcessSignals::ProcessSignals() {
    // As on the desktop: SDL installs no handlers of its own.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

ProcessSignals::~ProcessSignals() = default;

bool termination_requested() { return false; }

void open_missing_standard_streams() {}

void ignore_broken_pipes() {}

}  // namespace brimvale::platform
