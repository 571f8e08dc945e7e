// What the game's process does differently on each system at its start and
// at a fatal error: finding the console it was started from, entering the
// folder its data files are named from, and showing the player a fatal error
// where standard error goes nowhere.
// The build picks process.cpp (Linux, the web) or process_windows.cpp.
#pragma once

#include <string>

namespace brimvale::platform {

// Where the system gives a windowed program no standard output and error,
// even when a command prompt started it, this points them at that prompt's
// console, so that --help, --version and errors show there. Streams the
// player redirected are left as they are.
void attach_to_console();

// The goat sheet, the font and the voice lines are named from the working
// directory ("assets/...", "sounds/..."). Where the system starts the game
// elsewhere, this enters the folder that holds them.
void enter_data_folder();

// A message that ends the game, shown to the player besides its line on
// standard error where the system would otherwise show nothing.
void show_fatal_error(const std::string& message);

// A mistyped command line's message and the usage, shown to the player where
// standard error leads nowhere (a windowed program started from a shortcut or
// Explorer); from a console, or into a file, it is only written there.
void show_usage_error(const std::string& message);

}  // namespace brimvale::platform
