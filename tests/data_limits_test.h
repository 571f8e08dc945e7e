// The data limits' tests: small files made in each test, the voice lines'
// WAV bytes, and the check of a refusal's reason.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

#include <unistd.h>

namespace brimvale::data_limits_testing {

inline std::string little_endian(std::uint32_t value, int size = 4) {
    std::string bytes;
    for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
    return bytes;
}

struct WavFormat {
    std::uint16_t tag = 1;  // PCM
    std::uint16_t channels = 1;
    std::uint32_t rate = 16000;
    std::uint16_t bits = 16;
    std::uint32_t byte_rate = 32000;  // what the header claims, true or not
    bool extensible = false;          // the tag given only in the sub-format
};

// A WAV with the "fmt " chunk `fmt` whose header declares `declared` bytes of sound data, of which `present` follow.
inline std::string wav(const WavFormat& fmt, std::uint32_t declared, std::uint32_t present) {
    std::string fmt_chunk = little_endian(fmt.extensible ? 0xFFFE : fmt.tag, 2) + little_endian(fmt.channels, 2) +
                            little_endian(fmt.rate) + little_endian(fmt.byte_rate) + little_endian(2, 2) +
                            little_endian(fmt.bits, 2);
    if (fmt.extensible)
        fmt_chunk += little_endian(22, 2) + little_endian(fmt.bits, 2) + little_endian(4) + little_endian(fmt.tag, 2) +
                     std::string("\0\0\0\0\x10\0\x80\0\0\xAA\0\x38\x9B\x71", 14);
    std::string body = "WAVE" + std::string("LIST") + little_endian(3) + "abc" + '\0';  // an odd chunk, padded
    body += "fmt " + little_endian(static_cast<std::uint32_t>(fmt_chunk.size())) + fmt_chunk + "data" +
            little_endian(declared) + std::string(present, '\0');
    return "RIFF" + little_endian(static_cast<std::uint32_t>(body.size())) + body;
}

inline std::string wav(const WavFormat& fmt, std::uint32_t data_bytes) { return wav(fmt, data_bytes, data_bytes); }

// A file written for one test and removed with the object. Named after the
// process too: CTest runs each test in a process of its own, several at once.
struct TempFile {
    explicit TempFile(const std::string& bytes, const std::string& suffix = ".bin") : path(unique_path(suffix)) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    ~TempFile() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    static std::filesystem::path unique_path(const std::string& suffix) {
        static int count = 0;
        return std::filesystem::temp_directory_path() /
               ("brimvale-data-" + std::to_string(::getpid()) + "-" + std::to_string(++count) + suffix);
    }
    std::filesystem::path path;
};

inline std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Checks `problem` against `reason`: null means accepted.
inline void expect_reason(const std::optional<std::string>& problem, const char* reason) {
    if (!reason) {
        EXPECT_FALSE(problem) << *problem;
        return;
    }
    ASSERT_TRUE(problem) << "accepted";
    EXPECT_NE(problem->find(reason), std::string::npos) << *problem;
}

}  // namespace brimvale::data_limits_testing
