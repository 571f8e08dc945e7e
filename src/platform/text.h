// Text conversion: UTF-8 at the borders (SDL's text events, the font
// library), Unicode code points inside the game.
#pragma once

#include <string>
#include <string_view>

namespace brimvale::platform {

// Bytes that are not valid UTF-8 become U+FFFD.
std::u32string utf8_to_u32(std::string_view utf8);
std::string u32_to_utf8(std::u32string_view text);

}  // namespace brimvale::platform
