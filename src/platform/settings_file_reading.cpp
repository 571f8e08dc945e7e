// Reading the settings file: the same on every system, through the file
// reading that each system gives (file_reading.h).
#include "platform/settings_file.h"

#include "platform/file_reading.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace brimvale::platform {

SettingsRead read_settings_file(const std::filesystem::path& path) {
    SettingsRead result;
    FileDescriptor file(-1);
    FileStatus status;
    if (const int error = open_without_blocking(path, file, status)) {
        // No file, or no directory that could hold one: nothing to lose.
        if (file.fd < 0 && (error == ENOENT || error == ENOTDIR)) return result;
        result.outcome = SettingsRead::Outcome::failed;
        result.problem = std::strerror(error);
        return result;
    }
    result.outcome = SettingsRead::Outcome::failed;
    if (status.kind != FileKind::regular) {
        result.problem = "not a regular file";
        return result;
    }
    if (status.bytes > largest_settings_file) {
        result.problem = "larger than 64 KiB";
        return result;
    }
    WholeFile whole = read_whole(file, status.bytes, largest_settings_file);
    if (whole.error != 0) {
        result.problem = std::strerror(whole.error);
        return result;
    }
    if (whole.over_limit) {
        result.problem = "larger than 64 KiB";
        return result;
    }
    result.text = std::move(whole.bytes);
    result.outcome = SettingsRead::Outcome::read;
    return result;
}

}  // namespace brimvale::platform
