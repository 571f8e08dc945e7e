// The whole program, from the command line and the start-up warnings to
// shutdown: the libraries' start-up, the player's settings, the game, and
// the messages and exit status of an error that ends it.
#pragma once

#include <span>

namespace brimvale {

// Gives the exit status. `arguments` leaves out the program's name.
int run(std::span<const char* const> arguments);

}  // namespace brimvale
