// Replacing the settings file, and taking turns at it: the same on every
// system, through the few calls each system gives (file_writing.h).
#include "platform/file_writing.h"
#include "platform/settings_file.h"
#include "platform/text.h"

#include <cstring>
#include <thread>

namespace brimvale::platform {

std::optional<std::string> replace_settings_file(const std::filesystem::path& given, const std::string& text) {
    // A file the game would refuse to read at the next start would lose every setting for good.
    if (text.size() > largest_settings_file)
        return "it would hold " + std::to_string(text.size()) +
               " bytes, more than the 64 KiB the game reads; it stays as it is";
    std::error_code error;
    // A settings file that links elsewhere stays a link: the file it points to is replaced.
    const std::filesystem::path path = file_behind_link(given, error);
    if (error) return error.message();
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) return "cannot make " + utf8_of(path.parent_path()) + ": " + error.message();
    if (is_read_only(path)) return "it is read-only; it stays as it is";

    // One name, reused by every save: a save killed halfway leaves it behind
    // only until the next one replaces it.
    std::filesystem::path temporary = path;
    temporary += ".new";
    remove_file(temporary);
    int failed = 0;
    {
        FileDescriptor file(-1);
        if (const int why = create_exclusive(temporary, path, file))
            return "cannot write " + utf8_of(temporary) + ": " + std::strerror(why);
        failed = write_all(file, text);
        if (!failed) failed = flush_to_disk(file);
        if (!failed) failed = close_file(file);
    }
    std::optional<std::string> problem;
    if (failed)
        problem = std::strerror(failed);
    else
        problem = replace_file(temporary, path);
    if (problem) remove_file(temporary);
    return problem;
}

SettingsFileLock::SettingsFileLock(const std::filesystem::path& path, std::chrono::milliseconds patience) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point give_up = Clock::now() + patience;
    for (;;) {
        const LockAttempt attempt = try_settings_lock(path.parent_path(), held_);
        if (attempt != LockAttempt::busy) return;
        if (Clock::now() >= give_up) break;
        // Another game's save is over in a few milliseconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    held_ = -1;
    busy_ = true;
}

SettingsFileLock::~SettingsFileLock() {
    if (held_ != -1) release_settings_lock(held_);
}

}  // namespace brimvale::platform
