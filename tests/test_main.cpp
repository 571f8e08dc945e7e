// Every test runs headless: SDL's dummy video and audio drivers, unless the
// environment already names others. Settings go to a fresh directory of this
// process's own, never into the real home, also for the games a test starts.
#include <gtest/gtest.h>

#include <SDL_stdinc.h>

#include <filesystem>
#include <random>
#include <string>

int main(int argc, char** argv) {
    // SDL's own setenv, which every system has (SDL_stdinc.h, not SDL.h: on
    // Windows that one would rename this main).
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    const auto config =
        std::filesystem::temp_directory_path() / ("brimvale-config-" + std::to_string(std::random_device()()));
    std::filesystem::remove_all(config);
    // Where Linux and Windows keep the settings.
    SDL_setenv("XDG_CONFIG_HOME", config.string().c_str(), 1);
    SDL_setenv("APPDATA", config.string().c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    std::filesystem::remove_all(config);
    return status;
}
