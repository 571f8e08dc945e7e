// Text conversion: UTF-8 at the borders (SDL's text events, the font
// library), Unicode code points inside the game.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace brimvale::platform {

// Bytes that are not valid UTF-8 become U+FFFD.
std::u32string utf8_to_u32(std::string_view utf8);
std::string u32_to_utf8(std::u32string_view text);

// A path as UTF-8, for messages and for SDL, whatever the system's own
// encoding of paths is (UTF-16 on Windows, where path::string() would give
// the ANSI code page and lose any letter outside it), and back.
std::string utf8_of(const std::filesystem::path& path);
std::filesystem::path path_of_utf8(std::string_view utf8);

}  // namespace brimvale::platform
