/*
 * Converts text between UTF-8 and code points by way of ICU's UTF-16 strings, and paths to and
 * from UTF-8 by way of char8_t strings.
 */
#include "platform/text.h"

#include <unicode/unistr.h>

#include <algorithm>

namespace brimvale::platform {

std::u32string utf8_to_u32(std::string_view utf8) {
    const auto unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    // Sized in code points, not UTF-16 units: an "a" and one emoji are 5 bytes, 3 units, but 2
    // elements here.
    std::u32string out(static_cast<std::size_t>(unicode.countChar32()), U'\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = unicode.toUTF32(reinterpret_cast<UChar32*>(out.data()), static_cast<int32_t>(out.size()), status);
    out.resize(static_cast<std::size_t>(std::max(0, n)));
    return out;
}

std::string u32_to_utf8(std::u32string_view text) {
    const auto unicode = icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(text.data()), static_cast<int32_t>(text.size()));
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

std::string utf8_of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

std::filesystem::path path_of_utf8(std::string_view utf8) {
    // The char8_t type marks the bytes as UTF-8; from plain char the path would assume the
    // system's own encoding.
    return std::u8string(utf8.begin(), utf8.end());
}

}  // namespace brimvale::platform
