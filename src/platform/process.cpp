#include "platform/process.h"

namespace brimvale::platform {

// A Linux game started from a terminal writes to it already.
void attach_to_console() {}

// Linux: the installed game's launcher enters its data folder before it
// starts the game, and a developer starts it from the source tree or the
// build's bin/. The web: the data files are mounted at the program's own
// working directory.
void enter_data_folder() {}

// Standard error is the terminal, the desktop's log, or, on the web, the
// page, which shows it.
void show_fatal_error(const std::string&) {}
void show_usage_error(const std::string&) {}

}  // namespace brimvale::platform
