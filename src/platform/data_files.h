// Every data file the game reads (the pictures, the goat sheet, the font and
// the voice lines) is opened and judged here before a library decodes it: it
// must be a regular file (checked without blocking, so a named pipe cannot hang
// the game), within its byte limit, of the one format the game reads, and of a
// size once decoded that is known from its header and within the limits below.
// A file the game could never sensibly use is refused at once with the real
// reason, instead of taking gigabytes and minutes to decode.
#pragma once

#include "sdl_handles.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace brimvale::platform {

// The limits, far above anything the game ships, so that no real file is
// refused: its largest picture is 18 KB and a few hundred pixels a side,
// scaled to at most the 1000 by 992 frame; its goat sheet is 3 KB; its font
// is 4.4 MB; its longest voice line lasts 4.7 seconds.
struct DataLimits {
    static constexpr std::int64_t picture_side = 4096;         // pixels, as stored in the file
    static constexpr std::int64_t scaled_picture_side = 4096;  // pixels, once scaled for drawing
    static constexpr std::uintmax_t picture_bytes = 16 << 20;
    // Every goat reads the whole sheet file when it is made, 210 of them at a turn's start.
    static constexpr std::uintmax_t goat_sheet_bytes = 1 << 20;
    static constexpr std::uintmax_t font_bytes = 64 << 20;
    static constexpr std::uintmax_t voice_line_bytes = 64 << 20;
    static constexpr double voice_line_seconds = 60;                   // about 13 times the longest line
    static constexpr std::uintmax_t voice_line_samples_bytes = 64 << 20;  // its samples once decoded
};

// A data file's whole content, or why it cannot be used.
struct FileContents {
    std::string bytes;
    std::optional<std::string> problem;
};

// An open data file for a library that reads as it goes (the font library),
// reading through the very descriptor that was checked; or why it cannot be used.
struct OpenFile {
    RWopsPtr stream;
    std::optional<std::string> problem;
};

// ---- The checks of each kind's content ----------------------------------------

// Why `bytes` cannot be used as a picture drawn at `scale`, or nothing. Only
// PNG is read; its width and height stand in its header, before any pixel.
std::optional<std::string> picture_problem(std::span<const unsigned char> bytes, double scale = 1);

// Why a scaled size cannot be drawn (a side beyond the limit), or nothing.
std::optional<std::string> scaled_size_problem(double width, double height);

// As picture_problem, for a sprite sheet that must be at least `min_width` by
// `min_height` pixels to hold all its frames.
std::optional<std::string> sheet_problem(std::span<const unsigned char> bytes, int min_width, int min_height);

// Why the start of a file cannot be a font the game reads (TrueType or OpenType), or nothing.
std::optional<std::string> font_problem(std::span<const unsigned char> head);

// ---- Each kind read from its file and checked -----------------------------------

FileContents read_picture(const std::filesystem::path& path, double scale = 1);
FileContents read_sheet(const std::filesystem::path& path, int min_width = 0, int min_height = 0);
OpenFile open_font_file(const std::filesystem::path& path);
// A voice line is a WAV in one of the sample formats the game plays (8, 16,
// 24 or 32-bit integers, 32-bit floats, µ-law, A-law, MS or IMA ADPCM; any
// rate and number of channels), not cut short, lasting at most the limit. Its
// length is judged from the sound data's size and the sample format, never
// from the header's byte rate, which a damaged file may get wrong.
FileContents read_voice_line(const std::filesystem::path& path);

// The font file at `path` opened at `size` pixels, once it has passed its
// checks. Throws FatalError naming the file by its full path when it cannot be used.
FontPtr load_font(const std::filesystem::path& path, int size);

// `path` as a player should see it in a message: absolute, so that it says
// where to look whatever the working directory was; when that directory has
// been removed since the game started, the message says so.
std::string full_path(const std::filesystem::path& path);

// A read-only stream over `bytes`, which must outlive it.
RWopsPtr stream_of(const std::string& bytes);

}  // namespace brimvale::platform
