// Where the player's settings are kept on this system, and reading and
// replacing that file. What the file says is the game's business (settings.h);
// here is only where it lives and how it is read and written whole.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace brimvale::platform {

// $XDG_CONFIG_HOME/brimvale/settings.ini, or ~/.config/brimvale/settings.ini
// when XDG_CONFIG_HOME is unset or not an absolute path; nothing when neither
// it nor HOME says where. On Windows: %APPDATA%\brimvale\settings.ini.
std::optional<std::filesystem::path> settings_path();

// Why settings_path() gave nothing, for the player: "neither XDG_CONFIG_HOME
// nor HOME is set".
std::string no_settings_path_reason();

// Where the settings are kept, as the help names it after "the game remembers
// them in", with the space or line break before it: on Linux
// " $XDG_CONFIG_HOME/brimvale/settings.ini\n(~/.config/brimvale/settings.ini)",
// on Windows "\n%APPDATA%\brimvale\settings.ini".
std::string settings_place_for_help();

// What reading the settings file found: its text, or that there is no file
// yet, or why it cannot be read.
struct SettingsRead {
    enum class Outcome { read, missing, failed };
    Outcome outcome = Outcome::missing;
    std::string text;     // when read
    std::string problem;  // when failed
};

// The largest settings file the game reads, and so the largest it writes.
inline constexpr std::size_t largest_settings_file = 64 * 1024;

// Reads the whole file. A file larger than any the game writes (64 KiB) or
// that is no regular file counts as failed; opening it never waits, so a named
// pipe put there cannot hold the game's start.
SettingsRead read_settings_file(const std::filesystem::path& path);

// Replaces the file with `text` at once: the text goes to a temporary file in
// the same directory (the file's name with ".new", the same at every save),
// which is then renamed over it, so a crash or a full disk never leaves half a
// file. Makes the directory when it is missing; writes through a symbolic link
// to where it points. A text larger than the game reads back, or a file the
// player may not write, leaves the file as it is. Gives why it failed, or nothing.
std::optional<std::string> replace_settings_file(const std::filesystem::path& path, const std::string& text);

// How long a save waits for another program's turn at the file: enough for
// any save of another game (a few milliseconds), short enough that a lock
// held for good (a stopped game, another program's lock) costs the player at
// most this once per switch.
inline constexpr std::chrono::milliseconds settings_lock_patience{1000};

// Held while a save reads the file again and replaces it, so that two games
// saving at the same moment take turns: neither writes over the other's
// temporary file, and the second reads what the first wrote. The lock is on
// the file's directory (there may be no file yet) and goes with the process,
// so a save killed halfway never blocks the next (on Windows, which locks no
// directory, it is a mutex of the player's session). Where there is no
// directory yet, the save goes on unlocked. The lock is tried again and again
// for at most `patience`, never waited for without limit; one that the game
// holds already, through a descriptor its launcher left it, is the game's own.
class SettingsFileLock {
public:
    SettingsFileLock(const std::filesystem::path& path, std::chrono::milliseconds patience);
    ~SettingsFileLock();
    SettingsFileLock(const SettingsFileLock&) = delete;
    SettingsFileLock& operator=(const SettingsFileLock&) = delete;

    // Whether another program held the lock all the time it was tried.
    bool busy() const { return busy_; }

private:
    std::intptr_t held_ = -1;  // the directory's descriptor; on Windows, the mutex's handle
    bool busy_ = false;
};

}  // namespace brimvale::platform
