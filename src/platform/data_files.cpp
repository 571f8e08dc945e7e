#include "platform/data_files.h"

#include <array>
#include <cstring>
#include <fstream>
#include <system_error>

namespace brimvale::platform {

namespace {

std::uint32_t big_endian_32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | static_cast<std::uint32_t>(bytes[3]);
}

std::uint32_t little_endian_32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[3]) << 24 | static_cast<std::uint32_t>(bytes[2]) << 16 |
           static_cast<std::uint32_t>(bytes[1]) << 8 | static_cast<std::uint32_t>(bytes[0]);
}

std::string megabytes(std::uintmax_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

// The file's size, or why there is none to speak of.
std::optional<std::string> size_problem(const std::filesystem::path& path, std::uintmax_t& bytes) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return "the file does not exist";
    bytes = std::filesystem::file_size(path, error);
    if (error) return "cannot read the file's size: " + error.message();
    return std::nullopt;
}

// A PNG starts with its signature and then its IHDR chunk: length, "IHDR", width, height.
constexpr std::array<unsigned char, 8> png_signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t png_head_bytes = 24;

}  // namespace

std::optional<std::string> scaled_size_problem(double width, double height) {
    if (width <= DataLimits::scaled_picture_side && height <= DataLimits::scaled_picture_side) return std::nullopt;
    return "scaled to " + std::to_string(static_cast<long long>(width)) + " by " +
           std::to_string(static_cast<long long>(height)) + " pixels, it would be larger than " +
           std::to_string(DataLimits::scaled_picture_side) + " pixels a side";
}

std::optional<std::string> picture_problem(std::span<const unsigned char> head, std::uintmax_t file_bytes,
                                           double scale) {
    const bool png = head.size() >= png_signature.size() &&
                     std::memcmp(head.data(), png_signature.data(), png_signature.size()) == 0;
    if (!png) {
        if (file_bytes <= DataLimits::picture_bytes) return std::nullopt;
        return "the file holds " + megabytes(file_bytes) + ", more than the " +
               megabytes(DataLimits::picture_bytes) + " a picture may";
    }
    if (head.size() < png_head_bytes || std::memcmp(head.data() + 12, "IHDR", 4) != 0)
        return "the PNG header is cut short or damaged";
    const std::int64_t width = big_endian_32(head.data() + 16);
    const std::int64_t height = big_endian_32(head.data() + 20);
    if (width > DataLimits::picture_side || height > DataLimits::picture_side)
        return "the picture is " + std::to_string(width) + " by " + std::to_string(height) +
               " pixels, larger than " + std::to_string(DataLimits::picture_side) + " pixels a side";
    return scaled_size_problem(static_cast<double>(width) * scale, static_cast<double>(height) * scale);
}

std::optional<std::string> picture_problem(const std::filesystem::path& path, double scale) {
    std::uintmax_t bytes = 0;
    if (auto problem = size_problem(path, bytes)) return problem;
    std::array<unsigned char, png_head_bytes> head{};
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    return picture_problem(std::span(head.data(), static_cast<std::size_t>(in.gcount())), bytes, scale);
}

std::optional<std::string> font_problem(const std::filesystem::path& path) {
    std::uintmax_t bytes = 0;
    if (auto problem = size_problem(path, bytes)) return problem;
    if (bytes == 0) return "the file is empty";
    if (bytes > DataLimits::font_bytes)
        return "the file holds " + megabytes(bytes) + ", more than the " + megabytes(DataLimits::font_bytes) +
               " a font may";
    return std::nullopt;
}

// A WAV is a RIFF file of chunks, each an id, a little-endian size and its
// bytes (padded to an even size): "fmt " holds the byte rate, "data" the samples.
std::optional<std::string> voice_line_problem(const std::filesystem::path& path) {
    std::uintmax_t bytes = 0;
    if (auto problem = size_problem(path, bytes)) return problem;
    if (bytes > DataLimits::voice_line_bytes)
        return "the file holds " + megabytes(bytes) + ", more than the " + megabytes(DataLimits::voice_line_bytes) +
               " a voice line may";

    std::ifstream in(path, std::ios::binary);
    std::array<unsigned char, 12> riff{};
    in.read(reinterpret_cast<char*>(riff.data()), riff.size());
    const bool wav = in.gcount() == 12 && std::memcmp(riff.data(), "RIFF", 4) == 0 &&
                     std::memcmp(riff.data() + 8, "WAVE", 4) == 0;
    if (!wav) return std::nullopt;

    std::uintmax_t offset = riff.size();
    std::uint32_t byte_rate = 0;
    // Every chunk moves the offset on by at least 8 bytes, so the walk ends with the file.
    while (offset + 8 <= bytes) {
        std::array<unsigned char, 20> chunk{};
        in.seekg(static_cast<std::streamoff>(offset));
        in.read(reinterpret_cast<char*>(chunk.data()), chunk.size());
        const auto got = static_cast<std::size_t>(in.gcount());
        in.clear();
        const std::uint32_t size = little_endian_32(chunk.data() + 4);
        const std::uintmax_t left = bytes - offset - 8;
        // The format: its kind and channels (2 bytes each), the sample rate, then the byte rate.
        if (std::memcmp(chunk.data(), "fmt ", 4) == 0 && got >= 20) byte_rate = little_endian_32(chunk.data() + 16);
        if (std::memcmp(chunk.data(), "data", 4) == 0) {
            if (size > left)
                return "the file is cut short: its sound data holds " + std::to_string(left) +
                       " bytes where its header declares " + std::to_string(size);
            if (byte_rate != 0 && static_cast<double>(size) / byte_rate > DataLimits::voice_line_seconds)
                return "it lasts " + std::to_string(size / byte_rate) + " seconds, longer than the " +
                       std::to_string(static_cast<int>(DataLimits::voice_line_seconds)) + " a voice line may";
            return std::nullopt;
        }
        offset += 8 + static_cast<std::uintmax_t>(size) + (size & 1);
    }
    return "the file is cut short: it holds no sound data";
}

}  // namespace brimvale::platform
