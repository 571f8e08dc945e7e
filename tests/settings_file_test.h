// The settings file's tests: a config directory of the test's own, named to
// the game as Linux and Windows name theirs, and the file's text in it.
#pragma once

#include "settings.h"

#include <SDL_stdinc.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove_all(config);
        for (const char* name : places) {
            previous.emplace_back(SDL_getenv(name) ? SDL_getenv(name) : "");
            SDL_setenv(name, config.string().c_str(), 1);
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < previous.size(); ++i) SDL_setenv(places[i], previous[i].c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove_all(config, ignored);
    }
    void write(const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    std::string read() const {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::filesystem::path> directory() const {
        std::vector<std::filesystem::path> names;
        for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
            names.push_back(entry.path().filename());
        return names;
    }

    const std::filesystem::path config =
        std::filesystem::temp_directory_path() / ("brimvale-settings-" + std::to_string(std::random_device()()));
    const std::filesystem::path file = config / "brimvale" / "settings.ini";
    // Where Linux and Windows keep the settings, and what they said before.
    static constexpr const char* places[] = {"XDG_CONFIG_HOME", "APPDATA"};
    std::vector<std::string> previous;
    // The lines the settings file reported, each with its line end, as the game prints them.
    std::string errors;
    static brimvale::SettingsFile::Report into(std::string& lines) {
        return [&lines](const std::string& line) { lines += line + "\n"; };
    }
};
