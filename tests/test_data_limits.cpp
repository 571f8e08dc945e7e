// Damaged, misnamed, absurd and hostile data files, made small in each test:
// each is refused with its real reason before a library decodes it, and what
// the game ships still passes.
#include "data_limits_test.h"
#include "platform.h"
#include "platform/text.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

using namespace brimvale;
using namespace brimvale::data_limits_testing;

namespace {

std::span<const unsigned char> bytes_of(const std::string& bytes) {
    return std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// A tracker module's smallest form: its signature stands 1080 bytes in.
std::string tracker_module() {
    std::string module(1084 + 1024, '\0');
    module.replace(1080, 4, "M.K.");
    return module;
}

// ---- Voice lines ------------------------------------------------------------------

// Why the game refuses a voice line's file of `bytes`, or nothing.
std::optional<std::string> voice_line_problem(const std::string& bytes) {
    const TempFile file(bytes, ".wav");
    return platform::read_voice_line(file.path).problem;
}

TEST(VoiceLines, OnlyPlayableWavsOfAVoiceLinesLengthPass) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;  // null: accepted
    };
    const std::vector<Case> table{
        {"16-bit", wav({}, 6400), nullptr},
        {"silent", wav({}, 0), nullptr},
        {"8-bit stereo", wav({.channels = 2, .bits = 8}, 6400), nullptr},
        {"24-bit", wav({.bits = 24}, 6000), nullptr},
        {"32-bit float, extensible", wav({.tag = 3, .bits = 32, .extensible = true}, 6400), nullptr},
        {"µ-law", wav({.tag = 7, .bits = 8}, 6400), nullptr},
        {"A-law", wav({.tag = 6, .bits = 8}, 6400), nullptr},
        {"IMA ADPCM", wav({.tag = 0x11, .bits = 4}, 6400), nullptr},
        {"MS ADPCM", wav({.tag = 2, .bits = 4}, 6400), nullptr},
        {"a minute, the limit", wav({.rate = 100}, 12000), nullptr},
        // The byte rate claims a second's data lasts a millisecond; 16-bit mono at 100 Hz is what plays.
        {"lying byte rate", wav({.rate = 100, .byte_rate = 200000}, 20000), "lasts 100 seconds"},
        {"an hour of ADPCM", wav({.tag = 0x11, .rate = 8, .bits = 4}, 14400), "lasts 3600 seconds"},
        {"MPEG in a WAV", wav({.tag = 0x55, .bits = 0}, 6400), "format 0x0055"},
        {"64-bit float", wav({.tag = 3, .bits = 64}, 6400), "format 0x0003, 64 bits"},
        {"no channels", wav({.channels = 0}, 6400), "no channels"},
        {"no sample rate", wav({.rate = 0}, 6400), "sample rate of 0"},
        {"cut short", wav({}, 6400, 3200), "cut short"},
        {"no sound data", wav({}, 0).substr(0, 48), "no sound data"},
        {"Ogg", std::string("OggS\0\x02", 6) + std::string(64, '\0'), "an Ogg stream, not a WAV file"},
        {"FLAC", "fLaC" + std::string(64, '\0'), "a FLAC file"},
        {"MP3 with a tag", "ID3\x04" + std::string(64, '\0'), "an MP3 file"},
        {"MP3 frames only", "\xFF\xFB\x90\x64" + std::string(64, '\0'), "an MP3 file"},
        {"tracker module", tracker_module(), "a tracker module (MOD)"},
        {"MIDI", "MThd" + std::string(64, '\0'), "a MIDI file"},
        {"unknown", "hello, goats", "it is not a WAV file"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.what);
        expect_reason(voice_line_problem(c.bytes), c.reason);
    }
}

// A large file is judged from its start before the rest is read: what its
// first chunks already show is refused, and what they cannot show yet waits
// for the whole file.
TEST(VoiceLines, ALargeFileIsJudgedFromItsStartAndThenAsAWhole) {
    const std::string long_line = wav({.rate = 100}, 200000);  // 1000 seconds
    std::string late_format = wav({}, 6400);
    const std::string notes = "LIST" + little_endian(100000) + std::string(100000, 'n');
    late_format.insert(12, notes);  // before the format: beyond the start that is judged first
    late_format.replace(4, 4, little_endian(static_cast<std::uint32_t>(late_format.size() - 8)));
    TempFile refused(long_line), accepted(late_format);
    expect_reason(platform::read_voice_line(refused.path).problem, "lasts 1000 seconds");
    const auto line = platform::read_voice_line(accepted.path);
    expect_reason(line.problem, nullptr);
    EXPECT_EQ(line.bytes, late_format);
}

// Its samples' decoded size is known from the header: 4-bit ADPCM that would
// take more than 64 MB once decoded is refused though it lasts under a minute.
TEST(VoiceLines, TooManySamplesOnceDecodedAreRefused) {
    const std::string line = wav({.tag = 0x11, .channels = 2, .rate = 1'000'000, .bits = 4}, 17 << 20);
    expect_reason(voice_line_problem(line), "68 MB once decoded");
}

// The game's own lines all pass, and the longest stays well within the limit.
TEST(VoiceLines, EveryShippedLinePasses) {
    for (const auto& entry : std::filesystem::directory_iterator("sounds")) {
        SCOPED_TRACE(entry.path().string());
        const auto line = platform::read_voice_line(entry.path());
        EXPECT_FALSE(line.problem) << *line.problem;
    }
}

// Both players, with and without a sound card, refuse a bad line before the
// sound library sees it, and name it.
TEST(VoiceLines, BothPlayersRefuseWhatIsNotAPlayableLineNamingIt) {
    platform::Libraries libraries;
    ASSERT_TRUE(libraries.sound_available());
    const std::string whole = file_bytes("sounds/SO_CLOSE.wav");
    struct Case {
        std::string bytes;
        const char* reason;
    };
    const std::vector<Case> table{
        {whole.substr(0, whole.size() / 2), "cut short"},
        {std::string("OggS\0\x02", 6) + std::string(4096, '\0'), "an Ogg stream"},
        {tracker_module(), "a tracker module"},
    };
    for (const auto& c : table) {
        TempFile file(c.bytes, ".wav");
        for (platform::SoundPlayer* player : {&platform::sound(), &platform::silent_player()}) {
            try {
                player->load(file.path.string());
                ADD_FAILURE() << "loaded";
            } catch (const FatalError& e) {
                EXPECT_NE(std::string(e.what()).find(file.path.string()), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
            }
        }
    }
}

// ---- Pictures and sprite sheets -------------------------------------------------------

// A PNG header only: the size check reads no further.
std::string png_header(std::uint32_t w, std::uint32_t h) {
    std::string bytes("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16);
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(v >> shift & 0xFF);
    return bytes;
}

TEST(Pictures, OnlyPngsOfABoundedSizeAreDecoded) {
    struct Case {
        std::string head;
        double scale;
        const char* reason;  // null: accepted
    };
    const std::vector<Case> table{
        {png_header(4096, 4096), 1, nullptr},
        {png_header(4097, 16), 1, "4097 by 16"},
        {png_header(16, 4097), 1, "16 by 4097"},
        {png_header(512, 512), 8, nullptr},
        {png_header(513, 16), 8, "scaled to 4104 by 128"},
        {png_header(0xFFFFFFFF, 1), 1, "larger than 4096"},
        {png_header(10, 10).substr(0, 20), 1, "cut short"},
        // Each of these once claimed 20000 by 20000 pixels and was decoded in full.
        {"\xFF\xD8\xFF\xE0" + std::string(282, '\0'), 1, "a JPEG picture, not a PNG picture"},
        {"GIF89a\x20\x4E\x20\x4E" + std::string(276, '\0'), 1, "a GIF picture"},
        {"P6\n20000 20000\n255\n", 1, "a PNM picture"},
        {"BM" + std::string(284, '\0'), 1, "a BMP picture"},
        {"just some bytes", 1, "it is not a PNG picture"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.head.substr(0, 4));
        expect_reason(platform::picture_problem(bytes_of(c.head), c.scale), c.reason);
    }
}

// The goat's 4 by 4 frames of 63 pixels need a sheet of at least 252 by 252.
TEST(Pictures, ASheetMustHoldAllItsFrames) {
    for (const auto& [w, h] : {std::pair{1, 1}, {4096, 2}, {2, 4096}, {251, 252}}) {
        SCOPED_TRACE(std::to_string(w) + " by " + std::to_string(h));
        expect_reason(platform::sheet_problem(bytes_of(png_header(w, h)), 252, 252), "at least 252 by 252");
    }
    expect_reason(platform::sheet_problem(bytes_of(png_header(252, 252)), 252, 252), nullptr);
    expect_reason(platform::sheet_problem(bytes_of(png_header(300, 260)), 252, 252), nullptr);
}

// ---- Fonts ------------------------------------------------------------------------------

TEST(Fonts, OnlyTrueTypeAndOpenTypeFontsAreOpened) {
    struct Case {
        std::string head;
        const char* reason;
    };
    const std::vector<Case> table{
        {std::string("\0\1\0\0", 4), nullptr},
        {"OTTO", nullptr},
        {"true", nullptr},
        {"ttcf", nullptr},
        {"wOFF", "a WOFF font, not a TrueType font"},
        {"OggS", "an Ogg stream"},
        {"abcd", "it is not a TrueType font"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.head);
        expect_reason(platform::font_problem(bytes_of(c.head)), c.reason);
    }
    const auto font = platform::open_font_file("assets/Minecraft.ttf");
    EXPECT_FALSE(font.problem) << *font.problem;
    EXPECT_NE(font.stream, nullptr);
}

// ---- Files that are not what they seem ------------------------------------------------

// Every kind of file refused for what it is, with the system's reason.
TEST(Files, OnlyRegularFilesWithinTheirLimitAreRead) {
    TempFile dir(""), empty(""), sheet(file_bytes("assets/goat_walk.png"));
    std::filesystem::remove(dir.path);
    std::filesystem::create_directory(dir.path);
    TempFile huge(png_header(252, 252));
    std::filesystem::resize_file(huge.path, (1 << 20) + 1);  // sparse: takes no room on disk

    struct Case {
        const char* what;
        std::filesystem::path path;
        const char* reason;  // null: accepted
    };
    const std::vector<Case> table{
        {"a sheet", sheet.path, nullptr},
        {"missing", "assets/no_such_sheet.png", "does not exist"},
        {"a directory", dir.path, "it is a directory, not a regular file"},
        {"empty", empty.path, "the file is empty"},
        {"over the goat sheet's limit", huge.path, "1048577 bytes, more than the 1 MB a sprite sheet may"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.what);
        expect_reason(platform::read_sheet(c.path).problem, c.reason);
    }
}

TEST(Files, EachKindHasItsByteLimit) {
    TempFile picture(png_header(16, 16)), font("OTTO"), line(wav({}, 6400));
    std::filesystem::resize_file(picture.path, (16 << 20) + 1);
    std::filesystem::resize_file(font.path, (64 << 20) + 1);
    std::filesystem::resize_file(line.path, (64 << 20) + 1);
    expect_reason(platform::read_picture(picture.path).problem, "more than the 16 MB a picture may");
    expect_reason(platform::open_font_file(font.path).problem, "more than the 64 MB a font may");
    expect_reason(platform::read_voice_line(line.path).problem, "more than the 64 MB a voice line may");
}

TEST(Files, MessagesNameAFileByItsFullPath) {
    const auto full = platform::full_path("assets/../assets/Minecraft.ttf");
    EXPECT_EQ(full, platform::utf8_of(std::filesystem::current_path() / "assets" / "Minecraft.ttf"));
}

}  // namespace
