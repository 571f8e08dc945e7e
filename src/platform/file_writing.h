// Replacing the settings file whole, and taking turns with other games at
// it: the few system calls each system gives, from which the save itself
// (settings_file_saving.cpp) is made once for every system. Each call gives
// the system's error number (errno), or 0, unless it says otherwise.
#pragma once

#include "platform/file_descriptor.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace brimvale::platform {

// The file that a save at `path` replaces: where a symbolic link there points
// (the player keeps the file with their other dotfiles), or `path` itself.
std::filesystem::path file_behind_link(const std::filesystem::path& path, std::error_code& error);

// Whether the player made the file at `path` read-only, or it is another
// user's: such a file is not the game's to replace, though the system would
// let a rename do it.
bool is_read_only(const std::filesystem::path& path);

// Makes `temporary` anew for writing, failing when something is there
// already (a link included), with the permissions of `like` where that exists.
int create_exclusive(const std::filesystem::path& temporary, const std::filesystem::path& like, FileDescriptor& file);

// Writes all of `bytes`, however many calls that takes.
int write_all(const FileDescriptor& file, std::string_view bytes);

// Asks the system to put what was written on the disk.
int flush_to_disk(const FileDescriptor& file);

// Closes the file, which a full disk may still fail.
int close_file(FileDescriptor& file);

// Puts `from` in the place of `to` at once: why it failed, or nothing.
std::optional<std::string> replace_file(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes the file, if it can; a temporary file left behind is removed by the next save.
void remove_file(const std::filesystem::path& path);

// One attempt at the settings' lock, which never waits.
enum class LockAttempt {
    taken,    // the lock is this game's: `held` says what to give back
    busy,     // another program holds it
    missing,  // there is nothing to lock (no directory yet): the save goes on unlocked
};
LockAttempt try_settings_lock(const std::filesystem::path& directory, std::intptr_t& held);

// Gives back a lock that try_settings_lock() took.
void release_settings_lock(std::intptr_t held);

}  // namespace brimvale::platform
