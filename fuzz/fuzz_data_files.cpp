// The data files, given any bytes: the first byte says which file they are
// (a scene picture at one of the game's scales, the goat sheet, the font or a
// voice line), the rest is the file. Each goes the game's own way, from the
// file's checks through the library that decodes it, with every limit in
// force: no fault, no leak, no memory or time without end. A refusal (a
// FatalError naming the file) is a fine outcome; anything else is a finding.
#include "counting_objects.h"
#include "platform.h"
#include "text_line.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

using namespace brimvale;

namespace {

constexpr double scales[] = {0.5, 1, 2, 4, 8};  // the scene's pictures are loaded at these

// SDL on its dummy drivers with the window open, as the game has it while it
// loads, and a directory of the game's files: the goat sheet is read from
// "assets/goat_walk.png" in the working directory.
struct Game {
    struct Drivers {
        Drivers() {
            setenv("SDL_VIDEODRIVER", "dummy", 0);
            setenv("SDL_AUDIODRIVER", "dummy", 0);
        }
    };
    struct Files {
        Files() { std::filesystem::create_directories(path / "assets"); }
        ~Files() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("brimvale-fuzz-data-" + std::to_string(::getpid()));
    };
    Drivers drivers;  // before SDL starts
    Files files;
    platform::Libraries libraries;
    platform::Display display{1000, 992, "fuzz"};
};

// In the game's directory for one input only: libFuzzer reads its corpus by
// paths relative to where it was started.
struct InDirectory {
    explicit InDirectory(const std::filesystem::path& dir) : previous(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~InDirectory() { std::filesystem::current_path(previous); }
    std::filesystem::path previous;
};

void write(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void load(std::uint8_t which) {
    switch (which % 4) {
    case 0: load_picture("picture.png", top_left_pixel, scales[(which / 4) % std::size(scales)]); break;
    case 1: {
        const auto frames = goat_frames();
        if (frames->walking.size() != 4 || !frames->fallen) std::abort();
        break;
    }
    case 2: {
        const FontPtr font = platform::load_font("font.ttf", 20);
        check_font_draws(font.get(), "0123456789How many goats are there?", "font.ttf");
        break;
    }
    default:
        platform::sound().load("line.wav");
        platform::silent_player().load("line.wav");
        break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Game game;
    if (size < 1) return 0;
    const InDirectory here(game.files.path);
    static constexpr const char* files[] = {"picture.png", "assets/goat_walk.png", "font.ttf", "line.wav"};
    write(files[data[0] % 4], data + 1, size - 1);
    try {
        load(data[0]);
    } catch (const FatalError&) {
    }
    return 0;
}
