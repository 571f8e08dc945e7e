#include "platform/data_files.h"

#include "platform/file_reading.h"
#include "platform/text.h"
#include "types.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

namespace brimvale::platform {

namespace {

using Bytes = std::span<const unsigned char>;

std::uint32_t big_endian_32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | static_cast<std::uint32_t>(bytes[3]);
}

std::uint32_t little_endian_32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[3]) << 24 | static_cast<std::uint32_t>(bytes[2]) << 16 |
           static_cast<std::uint32_t>(bytes[1]) << 8 | static_cast<std::uint32_t>(bytes[0]);
}

std::uint16_t little_endian_16(const unsigned char* bytes) {
    return static_cast<std::uint16_t>(bytes[1] << 8 | bytes[0]);
}

bool starts_with(Bytes bytes, std::size_t offset, std::string_view expected) {
    return bytes.size() >= offset + expected.size() &&
           std::memcmp(bytes.data() + offset, expected.data(), expected.size()) == 0;
}

std::string megabytes(std::uintmax_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

// The system's reason, as a phrase: "permission denied", "file name too long".
std::string reason_of(int error) {
    if (error == ENOENT) return "the file does not exist";
    std::string text = std::error_code(error, std::generic_category()).message();
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

std::string kind_of_file(FileKind kind) {
    switch (kind) {
    case FileKind::directory: return "a directory";
    case FileKind::named_pipe: return "a named pipe";
    case FileKind::socket: return "a socket";
    case FileKind::character_device: return "a character device";
    case FileKind::block_device: return "a block device";
    case FileKind::regular:
    case FileKind::other: break;
    }
    return "something else";
}

// Opens `path` for reading when it is a regular file of 1 to `byte_limit`
// bytes, and gives its size. Anything else is refused before it is opened
// (opening some devices does something), and the opening does not block, so
// that a named pipe put there since cannot wait for a writer that never comes;
// what was opened is judged again. Symbolic links are followed, so an
// installed game's linked files still work.
std::optional<std::string> open_regular(const std::filesystem::path& path, std::uintmax_t byte_limit,
                                        std::string_view kind, FileDescriptor& file, std::uintmax_t& bytes) {
    FileStatus status;
    if (const int error = file_status(path, status)) return reason_of(error);
    if (status.kind != FileKind::regular) return "it is " + kind_of_file(status.kind) + ", not a regular file";
    if (const int error = open_without_blocking(path, file, status)) return reason_of(error);
    if (status.kind != FileKind::regular) return "it is " + kind_of_file(status.kind) + ", not a regular file";
    bytes = status.bytes;
    if (bytes == 0) return "the file is empty";
    if (bytes > byte_limit)
        return "the file holds " + std::to_string(bytes) + " bytes, more than the " + megabytes(byte_limit) + " " +
               std::string(kind) + " may";
    return std::nullopt;
}

// ---- What a file is, by its first bytes ----

struct Signature {
    std::size_t offset;
    std::string_view bytes;
    std::string_view name;
};

using namespace std::string_view_literals;

constexpr std::string_view png_signature = "\x89PNG\r\n\x1A\n"sv;

// Enough of the common formats to tell a player what a misnamed file really is.
constexpr Signature signatures[] = {
    {0, png_signature, "a PNG picture"},
    {0, "\xFF\xD8\xFF"sv, "a JPEG picture"},
    {0, "GIF8"sv, "a GIF picture"},
    {0, "BM"sv, "a BMP picture"},
    {0, "II*\0"sv, "a TIFF picture"},
    {0, "MM\0*"sv, "a TIFF picture"},
    {0, "qoif"sv, "a QOI picture"},
    {8, "WEBP"sv, "a WebP picture"},
    {8, "WAVE"sv, "a WAV file"},
    {8, "AVI "sv, "an AVI video"},
    {0, "OggS"sv, "an Ogg stream"},
    {0, "fLaC"sv, "a FLAC file"},
    {0, "ID3"sv, "an MP3 file"},
    {0, "MThd"sv, "a MIDI file"},
    {0, "FORM"sv, "an AIFF or other IFF file"},
    {0, "Extended Module: "sv, "a tracker module (XM)"},
    {0, "IMPM"sv, "a tracker module (IT)"},
    {44, "SCRM"sv, "a tracker module (S3M)"},
    {1080, "M.K."sv, "a tracker module (MOD)"},
    {1080, "M!K!"sv, "a tracker module (MOD)"},
    {1080, "FLT4"sv, "a tracker module (MOD)"},
    {1080, "4CHN"sv, "a tracker module (MOD)"},
    {1080, "6CHN"sv, "a tracker module (MOD)"},
    {1080, "8CHN"sv, "a tracker module (MOD)"},
    {0, "\0\1\0\0"sv, "a TrueType font"},
    {0, "true"sv, "a TrueType font"},
    {0, "OTTO"sv, "an OpenType font"},
    {0, "ttcf"sv, "a font collection"},
    {0, "wOFF"sv, "a WOFF font"},
    {0, "wOF2"sv, "a WOFF2 font"},
};

// What `bytes` look like, by the signatures of common picture, sound and font
// formats ("an Ogg stream", "a JPEG picture"), or nothing when unknown.
std::optional<std::string_view> what_the_bytes_are(Bytes bytes) {
    for (const Signature& signature : signatures)
        if (starts_with(bytes, signature.offset, signature.bytes)) return signature.name;
    // Those without a fixed signature: an MP3 frame's sync bits, a PNM's "P1" to "P7".
    if (bytes.size() >= 2 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0) return "an MP3 file";
    if (bytes.size() >= 3 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '7' && std::isspace(bytes[2]))
        return "a PNM picture";
    return std::nullopt;
}

// "it is an Ogg stream, not a WAV file", or without a guess "it is not a WAV file".
std::string not_the_format(Bytes bytes, std::string_view wanted) {
    const auto actual = what_the_bytes_are(bytes);
    if (!actual) return "it is not " + std::string(wanted);
    return "it is " + std::string(*actual) + ", not " + std::string(wanted);
}

// ---- WAV ----

// A WAV is a RIFF file of chunks, each an id, a little-endian size and its
// bytes (padded to an even size); "fmt " holds the sample format, "data" the samples.
struct WavFormat {
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t bits = 0;
};

// The sample formats the game plays, by their WAV format tag.
struct SampleFormat {
    std::uint16_t tag;
    std::uint16_t bits;          // per sample, as stored
    std::uint16_t decoded_bits;  // per sample, once decoded
    std::string_view name;
};

constexpr SampleFormat playable[] = {
    {1, 8, 8, "8-bit integer"},    {1, 16, 16, "16-bit integer"}, {1, 24, 32, "24-bit integer"},
    {1, 32, 32, "32-bit integer"}, {3, 32, 32, "32-bit float"},   {6, 8, 16, "A-law"},
    {7, 8, 16, "µ-law"},           {2, 4, 16, "MS ADPCM"},        {0x11, 4, 16, "IMA ADPCM"},
};

constexpr std::uint16_t extensible_tag = 0xFFFE;

std::optional<WavFormat> parse_format(Bytes chunk) {
    if (chunk.size() < 16) return std::nullopt;
    WavFormat format{little_endian_16(chunk.data()), little_endian_16(chunk.data() + 2),
                     little_endian_32(chunk.data() + 4), little_endian_16(chunk.data() + 14)};
    // An extensible format names its real one in the first two bytes of its sub-format.
    if (format.tag == extensible_tag && chunk.size() >= 26) format.tag = little_endian_16(chunk.data() + 24);
    return format;
}

std::string hex_tag(std::uint16_t tag) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text = "0x";
    for (int shift = 12; shift >= 0; shift -= 4) text += digits[tag >> shift & 0xF];
    return text;
}

// Why sound data of `data_bytes` in `format` cannot be a voice line, or nothing.
std::optional<std::string> samples_problem(const WavFormat& format, std::uintmax_t data_bytes) {
    const SampleFormat* sample = nullptr;
    for (const SampleFormat& known : playable)
        if (known.tag == format.tag && known.bits == format.bits) sample = &known;
    if (sample == nullptr)
        return "it is a WAV file of a sample format the game does not play (format " + hex_tag(format.tag) + ", " +
               std::to_string(format.bits) + " bits a sample)";
    if (format.channels == 0) return "the WAV file declares no channels";
    if (format.rate == 0) return "the WAV file declares a sample rate of 0";

    // ADPCM blocks carry a small header besides their 4-bit samples: counting
    // every byte as samples overestimates a little, which only errs on the safe side.
    const double samples = static_cast<double>(data_bytes) * 8 / sample->bits;
    const double seconds = samples / format.channels / format.rate;
    if (seconds > DataLimits::voice_line_seconds)
        return "it lasts " + std::to_string(static_cast<long long>(seconds)) + " seconds (" +
               std::string(sample->name) + ", " + std::to_string(format.channels) +
               (format.channels == 1 ? " channel at " : " channels at ") +
               std::to_string(format.rate) + " Hz), longer than the " +
               std::to_string(static_cast<int>(DataLimits::voice_line_seconds)) + " a voice line may";
    const double decoded = samples * sample->decoded_bits / 8;
    if (decoded > static_cast<double>(DataLimits::voice_line_samples_bytes))
        return "its samples would take " + megabytes(static_cast<std::uintmax_t>(decoded)) +
               " once decoded, more than the " + megabytes(DataLimits::voice_line_samples_bytes) +
               " a voice line may";
    return std::nullopt;
}

// Why a WAV file of `file_bytes` that begins with `bytes` cannot be a voice
// line, or nothing. Given only the file's start, it judges the chunks whose
// headers lie in it and says nothing of the rest.
std::optional<std::string> wav_problem(Bytes bytes, std::uintmax_t file_bytes) {
    if (!starts_with(bytes, 0, "RIFF") || !starts_with(bytes, 8, "WAVE")) return not_the_format(bytes, "a WAV file");
    std::optional<WavFormat> format;
    std::optional<std::uintmax_t> data_bytes;
    // Every chunk moves the offset on by at least 8 bytes, so the walk ends with the file.
    std::uintmax_t offset = 12;
    while (offset + 8 <= file_bytes && !(format && data_bytes)) {
        if (offset + 8 > bytes.size()) return std::nullopt;  // judged once the rest is read
        const unsigned char* chunk = bytes.data() + offset;
        const std::uint32_t size = little_endian_32(chunk + 4);
        const std::uintmax_t left = file_bytes - offset - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            const std::uintmax_t format_bytes = std::min<std::uintmax_t>(size, left);
            if (offset + 8 + format_bytes > bytes.size()) return std::nullopt;
            format = parse_format(bytes.subspan(offset + 8, format_bytes));
            if (!format) return "the WAV file's format is cut short";
        }
        if (std::memcmp(chunk, "data", 4) == 0) {
            if (size > left)
                return "the file is cut short: its sound data holds " + std::to_string(left) +
                       " bytes where its header declares " + std::to_string(size);
            data_bytes = size;
        }
        offset += 8 + static_cast<std::uintmax_t>(size) + (size & 1);
    }
    if (!data_bytes) return "the file is cut short: it holds no sound data";
    if (!format) return "the WAV file has no format";
    return samples_problem(*format, *data_bytes);
}

// A PNG starts with its signature and then its IHDR chunk: length, "IHDR", width, height.
constexpr std::size_t png_head_bytes = 24;

struct PictureSize {
    std::int64_t width;
    std::int64_t height;
};

std::optional<std::string> png_size(Bytes bytes, PictureSize& size) {
    if (!starts_with(bytes, 0, png_signature)) return not_the_format(bytes, "a PNG picture");
    if (bytes.size() < png_head_bytes || !starts_with(bytes, 12, "IHDR"))
        return "the PNG header is cut short or damaged";
    size = {big_endian_32(bytes.data() + 16), big_endian_32(bytes.data() + 20)};
    if (size.width > DataLimits::picture_side || size.height > DataLimits::picture_side)
        return "the picture is " + std::to_string(size.width) + " by " + std::to_string(size.height) +
               " pixels, larger than " + std::to_string(DataLimits::picture_side) + " pixels a side";
    return std::nullopt;
}

Bytes as_bytes(const std::string& bytes) {
    return Bytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// The whole content of the open `file`, found `bytes` long when it was
// opened, or why it cannot be used.
FileContents read_contents(const FileDescriptor& file, std::uintmax_t bytes, std::uintmax_t byte_limit,
                           std::string_view kind) {
    WholeFile whole = read_whole(file, bytes, byte_limit);
    if (whole.error != 0) return {{}, "cannot read it: " + reason_of(whole.error)};
    if (whole.over_limit)
        return {{}, "the file holds more than the " + megabytes(byte_limit) + " " + std::string(kind) + " may"};
    if (whole.bytes.empty()) return {{}, "the file is empty"};
    return {std::move(whole.bytes), std::nullopt};
}

// How much of a file is judged before the rest is read: every header the
// checks look at lies in it, unless a file holds large chunks of its own first.
constexpr std::size_t head_bytes = 64 << 10;

// Reads the file and runs `check(content, file size)` on it. The start of a
// large file is judged first, so that one whose header is absurd is refused
// without reading (and holding) all of it; `check` refuses from a part only
// what the whole would be refused for.
template <typename Check>
FileContents read_checked(const std::filesystem::path& path, std::uintmax_t byte_limit, std::string_view kind,
                          Check check) {
    FileDescriptor file(-1);
    std::uintmax_t bytes = 0;
    if (auto problem = open_regular(path, byte_limit, kind, file, bytes)) return {{}, problem};
    if (bytes > head_bytes) {
        std::array<unsigned char, head_bytes> head;
        const auto got = read_start(file, head);
        if (!got) return {{}, "cannot read it: " + reason_of(errno)};
        if (auto problem = check(Bytes(head.data(), *got), bytes)) return {{}, problem};
    }
    FileContents contents = read_contents(file, bytes, byte_limit, kind);
    if (!contents.problem) contents.problem = check(as_bytes(contents.bytes), contents.bytes.size());
    if (contents.problem) contents.bytes.clear();
    return contents;
}

}  // namespace

std::optional<std::string> scaled_size_problem(double width, double height) {
    if (width <= DataLimits::scaled_picture_side && height <= DataLimits::scaled_picture_side) return std::nullopt;
    return "scaled to " + std::to_string(static_cast<long long>(width)) + " by " +
           std::to_string(static_cast<long long>(height)) + " pixels, it would be larger than " +
           std::to_string(DataLimits::scaled_picture_side) + " pixels a side";
}

std::optional<std::string> picture_problem(std::span<const unsigned char> bytes, double scale) {
    PictureSize size{};
    if (auto problem = png_size(bytes, size)) return problem;
    return scaled_size_problem(static_cast<double>(size.width) * scale, static_cast<double>(size.height) * scale);
}

std::optional<std::string> sheet_problem(std::span<const unsigned char> bytes, int min_width, int min_height) {
    PictureSize size{};
    if (auto problem = png_size(bytes, size)) return problem;
    if (size.width >= min_width && size.height >= min_height) return std::nullopt;
    return "the sheet is " + std::to_string(size.width) + " by " + std::to_string(size.height) +
           " pixels; its frames need at least " + std::to_string(min_width) + " by " + std::to_string(min_height);
}

std::optional<std::string> font_problem(std::span<const unsigned char> head) {
    // TrueType and OpenType outlines, alone or in a collection; not the web's compressed fonts.
    for (const std::string_view tag : {"\0\1\0\0"sv, "true"sv, "OTTO"sv, "ttcf"sv})
        if (starts_with(head, 0, tag)) return std::nullopt;
    return not_the_format(head, "a TrueType font");
}

FileContents read_picture(const std::filesystem::path& path, double scale) {
    return read_checked(path, DataLimits::picture_bytes, "a picture",
                        [scale](Bytes bytes, std::uintmax_t) { return picture_problem(bytes, scale); });
}

FileContents read_sheet(const std::filesystem::path& path, int min_width, int min_height) {
    return read_checked(path, DataLimits::goat_sheet_bytes, "a sprite sheet",
                        [=](Bytes bytes, std::uintmax_t) { return sheet_problem(bytes, min_width, min_height); });
}

FileContents read_voice_line(const std::filesystem::path& path) {
    return read_checked(path, DataLimits::voice_line_bytes, "a voice line", wav_problem);
}

OpenFile open_font_file(const std::filesystem::path& path) {
    FileDescriptor file(-1);
    std::uintmax_t bytes = 0;
    if (auto problem = open_regular(path, DataLimits::font_bytes, "a font", file, bytes)) return {nullptr, problem};
    std::array<unsigned char, 4> head{};
    const auto got = read_start(file, head);
    if (!got) return {nullptr, "cannot read it: " + reason_of(errno)};
    if (auto problem = font_problem(std::span(head.data(), *got))) return {nullptr, problem};
    // The font library reads the file as it needs it, through this descriptor.
    std::FILE* stream = stream_of_descriptor(file);
    if (stream == nullptr) return {nullptr, "cannot read it: " + reason_of(errno)};
    RWopsPtr rw(SDL_RWFromFP(stream, SDL_TRUE));
    if (!rw) {
        std::fclose(stream);
        return {nullptr, std::string("cannot read it: ") + SDL_GetError()};
    }
    return {std::move(rw), std::nullopt};
}

FontPtr load_font(const std::filesystem::path& path, int size) {
    const std::string failure = "cannot open font " + full_path(path) + ": ";
    OpenFile file = open_font_file(path);
    if (file.problem) throw FatalError(failure + *file.problem);
    FontPtr font(TTF_OpenFontRW(file.stream.release(), 1, size));
    if (!font) throw FatalError(failure + TTF_GetError());
    return font;
}

std::string full_path(const std::filesystem::path& path) {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(path, error);
    if (!error) return utf8_of(absolute.lexically_normal());
    // The working directory was removed after the game was started in it, so
    // it has no path of its own any more; the system may still know where it was.
    const auto was = removed_working_directory();
    if (!was) return utf8_of(path) + " (in a working directory that no longer exists)";
    return utf8_of((*was / path).lexically_normal()) + " (the working directory no longer exists)";
}

RWopsPtr stream_of(const std::string& bytes) {
    return RWopsPtr(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
}

}  // namespace brimvale::platform
