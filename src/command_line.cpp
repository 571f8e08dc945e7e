#include "command_line.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace brimvale {

namespace {

struct Option {
    std::string_view name;
    void (*apply)(CommandLine&);
};

constexpr std::array<Option, 6> options{{
    {"--help", [](CommandLine& c) { c.action = CommandLine::Action::help; }},
    {"--version",
     [](CommandLine& c) {
         if (c.action != CommandLine::Action::help) c.action = CommandLine::Action::version;
     }},
    {"--fullscreen", [](CommandLine& c) { c.settings.full_screen = true; }},
    {"--window", [](CommandLine& c) { c.settings.full_screen = false; }},
    {"--subtitles", [](CommandLine& c) { c.settings.subtitles = true; }},
    {"--no-subtitles", [](CommandLine& c) { c.settings.subtitles = false; }},
}};

}  // namespace

CommandLine parse_command_line(std::span<const char* const> arguments) {
    CommandLine command;
    for (const char* argument : arguments) {
        const std::string_view given = argument;
        const auto option =
            std::find_if(options.begin(), options.end(), [&](const Option& o) { return o.name == given; });
        if (option != options.end()) {
            option->apply(command);
            continue;
        }
        command.action = CommandLine::Action::wrong;
        command.problem = given.starts_with('-') ? "unknown option '" + std::string(given) + "'"
                                                 : "unexpected argument '" + std::string(given) + "'";
        return command;
    }
    return command;
}

std::string usage() {
    return "Usage: brimvale [OPTION]...\n"
           "Count the goats in the pen before the time runs out.\n"
           "\n"
           "  --fullscreen     start in full screen\n"
           "  --window         start in a window\n"
           "  --subtitles      show the voice lines' words\n"
           "  --no-subtitles   do not show them, even without sound\n"
           "  --help           show this help and exit\n"
           "  --version        show the version and exit\n"
           "\n"
           "F11 (or Alt+Enter) and F1 switch full screen and subtitles while you play;\n"
           "the game remembers them in $XDG_CONFIG_HOME/brimvale/settings.ini\n"
           "(~/.config/brimvale/settings.ini). The options above count for one run.\n";
}

std::string version_line() { return std::string("brimvale ") + BRIMVALE_VERSION; }

}  // namespace brimvale
