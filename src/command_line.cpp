#include "command_line.h"

#include "platform/settings_file.h"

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

// How many bytes the UTF-8 character at the start of `text` takes, or 0 when
// it is not one: a stray byte, a character cut short, or a C1 control
// character (U+0080 to U+009F), which some terminals obey like ESC sequences.
std::size_t printable_utf8_length(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    const std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (lead >= 0xF5 || length == 0 || text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    if (lead == 0xC2 && byte(1) < 0xA0) return 0;
    return length;
}

// A byte as C writes it in a string: \\n, \\x1b.
std::string escaped(unsigned char byte) {
    switch (byte) {
        case '\n':
            return "\\n";
        case '\t':
            return "\\t";
        case '\r':
            return "\\r";
        default: {
            constexpr std::string_view hex = "0123456789abcdef";
            return std::string("\\x") + hex[byte >> 4] + hex[byte & 0xF];
        }
    }
}

// An argument as a message shows it: control characters and bytes that are no
// UTF-8 escaped, so that a line of the terminal stays one line in its own
// colours, and no more of it than fits on that line.
std::string shown(std::string_view argument) {
    constexpr std::size_t most_characters = 40;
    std::string out;
    for (std::size_t characters = 0; !argument.empty(); ++characters) {
        if (characters == most_characters) return out + "\u2026";  // …
        const unsigned char first = static_cast<unsigned char>(argument.front());
        const std::size_t length = first >= 0x20 && first < 0x7F ? 1 : printable_utf8_length(argument);
        out += length > 0 ? std::string(argument.substr(0, length)) : escaped(first);
        argument.remove_prefix(std::max<std::size_t>(length, 1));
    }
    return out;
}

}  // namespace

CommandLine parse_command_line(std::span<const char* const> arguments) {
    CommandLine command;
    bool options_ended = false;
    for (const char* argument : arguments) {
        const std::string_view given = argument;
        // "--" ends the options, as for every command-line tool; the game takes no other argument after it.
        if (given == "--" && !options_ended) {
            options_ended = true;
            continue;
        }
        const auto option =
            std::find_if(options.begin(), options.end(), [&](const Option& o) { return o.name == given; });
        if (option != options.end() && !options_ended) {
            option->apply(command);
            continue;
        }
        command.action = CommandLine::Action::wrong;
        command.problem = given.starts_with('-') && !options_ended ? "unknown option '" + shown(given) + "'"
                                                                   : "unexpected argument '" + shown(given) + "'";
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
           "the game remembers them in" +
           platform::settings_place_for_help() + ". The options above count for one run.\n";
}

std::string version_line() { return std::string("brimvale ") + BRIMVALE_VERSION; }

}  // namespace brimvale
