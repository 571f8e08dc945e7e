// Cheap checks that refuse an absurd data file (a picture, the font or a voice
// line) before a library decodes it, and the limits they go by. A file the
// game could never sensibly use is refused at once, with a reason naming it,
// instead of taking gigabytes and minutes to decode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace brimvale::platform {

// The limits, far above anything the game ships (its largest picture is a few
// hundred pixels a side, scaled to at most the 1000 by 992 frame; its font is
// 2 MB; its voice lines last a few seconds), so that no real file is refused.
struct DataLimits {
    static constexpr std::int64_t picture_side = 4096;         // pixels, as stored in the file
    static constexpr std::int64_t scaled_picture_side = 4096;  // pixels, once scaled for drawing
    static constexpr std::uintmax_t picture_bytes = 64 << 20;  // for pictures that are not PNG
    static constexpr std::uintmax_t font_bytes = 64 << 20;
    static constexpr std::uintmax_t voice_line_bytes = 64 << 20;
    static constexpr double voice_line_seconds = 300;
};

// Why a picture cannot be used, or nothing when it may be decoded. `head` is
// the start of the file (a PNG's size stands in its first 24 bytes, which the
// check reads), `file_bytes` the whole file's size; `scale` is the factor the
// picture is drawn at. A PNG is judged by the width and height of its header,
// any other picture by its file size only.
std::optional<std::string> picture_problem(std::span<const unsigned char> head, std::uintmax_t file_bytes,
                                           double scale = 1);
// The same for the picture file at `path`, which must exist and be readable.
std::optional<std::string> picture_problem(const std::filesystem::path& path, double scale = 1);

// Why a scaled size cannot be drawn (a side beyond the limit), or nothing.
std::optional<std::string> scaled_size_problem(double width, double height);

// Why the font file at `path` cannot be used (missing, empty, or absurdly large), or nothing.
std::optional<std::string> font_problem(const std::filesystem::path& path);

// Why the voice line at `path` cannot be used, or nothing: a missing file, a
// WAV whose data is shorter than its header declares (cut short), or one too
// long or too large to be a voice line. A file that is not a WAV is left to the
// sound library, after the size check.
std::optional<std::string> voice_line_problem(const std::filesystem::path& path);

}  // namespace brimvale::platform
