// The event pump, translated into the game's own events.
#pragma once

#include "types.h"

#include <vector>

namespace brimvale::platform {

// All events that are pending now, in order, as the game sees them: key presses
// carry the text they typed, key repeats are dropped; the system's request to
// end the game comes last.
std::vector<Event> take_events();

}  // namespace brimvale::platform
