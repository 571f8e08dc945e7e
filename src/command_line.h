// The game's command line, as a Debian game has one: --help, --version, and
// options that choose full screen and subtitles for one run, over the saved
// settings. Parsing needs nothing of the platform, so it is tested on its own.
#pragma once

#include "settings.h"

#include <span>
#include <string>

namespace brimvale {

struct CommandLine {
    enum class Action { play, help, version, wrong };
    Action action = Action::play;
    Settings settings;    // what the options chose for this run; the last of two opposites counts
    std::string problem;  // for `wrong`: what was wrong, naming the argument
};

// `arguments` without the program's name. An unknown option or any argument
// that is no option makes it `wrong`, and so does anything after "--", which
// ends the options; otherwise --help wins over --version. The problem shows
// the argument with its control characters escaped, cut to a line's worth.
CommandLine parse_command_line(std::span<const char* const> arguments);

// The text of --help, ending in a newline.
std::string usage();

// "brimvale" and the version, as --version prints it.
std::string version_line();

}  // namespace brimvale
