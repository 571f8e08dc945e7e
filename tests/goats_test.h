// The goat tests' fixtures: a small sheet of known colours, so that which
// frame a goat shows can be read from its pixels, written into a directory of
// the test's own, and the spoilt sheets that must end the game.
#pragma once

#include "counting_objects.h"
#include "support.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace brimvale::goat_testing {

constexpr int cell = 63;
constexpr Colour black{0, 0, 0};

// Each 63 by 63 cell of the fixture sheet is filled with a colour of its own,
// has a top-left pixel of another colour of its own and one black pixel at (10, 10).
inline Colour fill_of(int col, int row) {
    return {static_cast<Uint8>(40 + 50 * col), static_cast<Uint8>(40 + 50 * row), 180};
}
inline Colour corner_of(int col, int row) {
    return {static_cast<Uint8>(41 + 50 * col), static_cast<Uint8>(41 + 50 * row), 20};
}
constexpr int black_dot = 10;

inline SurfacePtr fixture_sheet(int cols = 4, int rows = 4) {
    SurfacePtr picture = testing::make_rgba(cols * cell, rows * cell, black);
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            const Colour fill = fill_of(col, row);
            SDL_Rect area{col * cell, row * cell, cell, cell};
            SDL_FillRect(picture.get(), &area, SDL_MapRGBA(picture->format, fill.r, fill.g, fill.b, 255));
            testing::put_pixel(picture.get(), col * cell, row * cell, corner_of(col, row));
            testing::put_pixel(picture.get(), col * cell + black_dot, row * cell + black_dot, black);
        }
    return picture;
}

// A directory of the test's own, removed with the object.
struct TempDir {
    TempDir()
        : path(std::filesystem::temp_directory_path() /
               ("brimvale-test-goats-" + std::to_string(std::random_device()()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

// An open window, scripted chance, and "assets/goat_walk.png" in the working directory.
class GoatTest : public ::testing::Test {
protected:
    GoatTest() { fake.random.always(0); }  // no random turns unless a test scripts one

    testing::SdlWithWindow sdl;
    testing::FakePlatform fake;
    TempDir dir;
    testing::ScopedWorkingDir cwd{dir.path};
    testing::TempPng png{dir.path / "assets" / "goat_walk.png", fixture_sheet().get()};
};

struct BadSheetCase {
    const char* name;
    void (*spoil)(const std::filesystem::path& sheet);
    const char* reason;  // in the message on standard error
};

class BadSheetTest : public GoatTest, public ::testing::WithParamInterface<BadSheetCase> {};

}  // namespace brimvale::goat_testing
