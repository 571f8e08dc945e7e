// Plain value types that every part of the game speaks: colours, rectangles,
// colour keys, keyboard events and the fatal error that ends the program.
// Nothing here knows about SDL.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>

namespace brimvale {

struct Colour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
};

// A position in the 1000 by 992 frame; may hold fractions until drawn.
struct Position {
    double x = 0;
    double y = 0;
};

// Whole pixels: top-left corner, width and height.
struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Which colour of a picture is left out when it is drawn: none, the colour of
// the picture's own top-left pixel, or a given colour.
struct NoColourKey {
    friend bool operator==(const NoColourKey&, const NoColourKey&) = default;
};
struct TopLeftColourKey {
    friend bool operator==(const TopLeftColourKey&, const TopLeftColourKey&) = default;
};
using ColourKey = std::variant<NoColourKey, TopLeftColourKey, Colour>;
inline constexpr TopLeftColourKey top_left_pixel{};

// The keys that the game shell tells apart. Every other key is `other`; the
// line editor goes by the key's name instead.
enum class Key { other, escape, enter, keypad_enter, y, n, f1, f11 };

// One key press. `name` is the key's lower-case name ("backspace", "left",
// "return", ...), empty for text that came without a key (an input method);
// `text` is what the press typed, as Unicode code points.
struct KeyPress {
    Key key = Key::other;
    std::string name;
    std::u32string text;
    bool alt = false;  // either Alt key was held
};

// The window's close button (or the window manager's close request).
struct QuitRequest {};

// The window was resized or uncovered: what it shows has to be shown again.
struct WindowChanged {};

// The system asked the game to end: a shutdown, a kill, Ctrl+C in its terminal.
struct TerminateRequest {};

// Anything else the platform saw; the game ignores it.
struct OtherEvent {};

using Event = std::variant<QuitRequest, KeyPress, WindowChanged, OtherEvent, TerminateRequest>;

// Ends the program: the entry point prints `stdout_line` (when not empty) to
// standard output, what() to standard error, and exits with `status`.
struct FatalError : std::runtime_error {
    FatalError(const std::string& message, int status_ = 1, std::string stdout_line_ = {})
        : std::runtime_error(message), status(status_), stdout_line(std::move(stdout_line_)) {}
    int status;
    std::string stdout_line;
};

}  // namespace brimvale
