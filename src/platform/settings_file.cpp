#include "platform/settings_file.h"

#include "platform/file_descriptor.h"
#include "platform/file_reading.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimvale::platform {

namespace {

std::string reason(int error) { return std::strerror(error); }

std::optional<std::string> write_all(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return reason(errno);
        done += static_cast<std::size_t>(written);
    }
    if (::fsync(fd) != 0) return reason(errno);
    return std::nullopt;
}

// Whether the player may write the file at `path`. One that no one may write
// is read-only on purpose, even for root, whose permission would override it.
bool may_write(const std::filesystem::path& path, const struct stat& status) {
    return (status.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
}

}  // namespace

std::optional<std::filesystem::path> settings_path() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    if (config && std::filesystem::path(config).is_absolute()) {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || *home == '\0') return std::nullopt;
        base = std::filesystem::path(home) / ".config";
    }
    return base / "brimvale" / "settings.ini";
}

std::string no_settings_path_reason() { return "neither XDG_CONFIG_HOME nor HOME is set"; }

std::string settings_place_for_help() {
    return " $XDG_CONFIG_HOME/brimvale/settings.ini\n(~/.config/brimvale/settings.ini)";
}

std::optional<std::string> replace_settings_file(const std::filesystem::path& given, const std::string& text) {
    // A file the game would refuse to read at the next start would lose every setting for good.
    if (text.size() > largest_settings_file)
        return "it would hold " + std::to_string(text.size()) +
               " bytes, more than the 64 KiB the game reads; it stays as it is";
    std::error_code error;
    // A settings file that links elsewhere (kept with the player's other
    // dotfiles) stays a link: the file it points to is replaced.
    std::filesystem::path path = given;
    if (std::filesystem::is_symlink(given, error)) {
        path = std::filesystem::weakly_canonical(given, error);
        if (error) return error.message();
    }
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) return "cannot make " + path.parent_path().string() + ": " + error.message();

    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    // The rename below needs only the directory's permission; a file the
    // player made read-only, or another user's, is still not the game's to replace.
    if (exists && !may_write(path, old)) return "it is read-only; it stays as it is";

    // One name, reused by every save: a save killed halfway leaves it behind
    // only until the next one replaces it.
    const std::filesystem::path temporary = path.string() + ".new";
    ::unlink(temporary.c_str());
    std::optional<std::string> problem;
    {
        FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (file.fd < 0) return "cannot write " + temporary.string() + ": " + reason(errno);
        // The player's own permissions on the old file stay.
        if (exists) ::fchmod(file.fd, old.st_mode & 07777);
        problem = write_all(file.fd, text);
        if (!problem && ::close(file.release()) != 0) problem = reason(errno);
    }
    if (!problem && ::rename(temporary.c_str(), path.c_str()) != 0) problem = reason(errno);
    if (problem) ::unlink(temporary.c_str());
    return problem;
}

SettingsFileLock::SettingsFileLock(const std::filesystem::path& path) {
    const int directory = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    held_ = directory;
    if (directory < 0) return;
    // A save takes a few milliseconds (read, write, flush, rename); waiting
    // for another game's is cheaper than losing either switch.
    while (::flock(directory, LOCK_EX) != 0 && errno == EINTR) {
    }
}

SettingsFileLock::~SettingsFileLock() {
    // Closing the descriptor lets the lock go.
    if (held_ >= 0) ::close(static_cast<int>(held_));
}

}  // namespace brimvale::platform
