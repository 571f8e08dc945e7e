#include "platform/settings_file.h"

#include "platform/file_descriptor.h"
#include "platform/file_writing.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimvale::platform {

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

// Only asked when settings_path() gave nothing: HOME is unset or empty, and
// XDG_CONFIG_HOME is too, or names no absolute path.
std::string no_settings_path_reason() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string home = std::getenv("HOME") ? "HOME is empty" : "HOME is not set";
    if (config && *config != '\0')
        return "XDG_CONFIG_HOME is not an absolute path (" + std::string(config) + ") and " + home;
    if (!config && !std::getenv("HOME")) return "neither XDG_CONFIG_HOME nor HOME is set";
    return std::string(config ? "XDG_CONFIG_HOME is empty" : "XDG_CONFIG_HOME is not set") + " and " + home;
}

std::string settings_place_for_help() {
    return " $XDG_CONFIG_HOME/brimvale/settings.ini\n(~/.config/brimvale/settings.ini)";
}

std::filesystem::path file_behind_link(const std::filesystem::path& path, std::error_code& error) {
    if (!std::filesystem::is_symlink(path, error)) {
        error.clear();
        return path;
    }
    return std::filesystem::weakly_canonical(path, error);
}

// One that no one may write is read-only on purpose, even for root, whose
// permission would override it.
bool is_read_only(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return false;
    return (status.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

int create_exclusive(const std::filesystem::path& temporary, const std::filesystem::path& like, FileDescriptor& file) {
    file.fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (file.fd < 0) return errno;
    // The player's own permissions on the old file stay.
    struct stat old {};
    if (::stat(like.c_str(), &old) == 0) ::fchmod(file.fd, old.st_mode & 07777);
    return 0;
}

int write_all(const FileDescriptor& file, std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t written = ::write(file.fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return errno;
        done += static_cast<std::size_t>(written);
    }
    return 0;
}

int flush_to_disk(const FileDescriptor& file) { return ::fsync(file.fd) == 0 ? 0 : errno; }

int close_file(FileDescriptor& file) { return ::close(file.release()) == 0 ? 0 : errno; }

std::optional<std::string> replace_file(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return std::strerror(errno);
    return std::nullopt;
}

void remove_file(const std::filesystem::path& path) { ::unlink(path.c_str()); }

namespace {

// Whether the lock on `directory` is this process's own already: a launcher
// that locked the directory before it started the game left the game that
// descriptor, and the kernel counts its lock as the game's. Another
// descriptor of this process for the same directory that may take the lock
// without waiting holds it (or, should that other program have let go just
// now, has it now, which is as good).
bool lock_inherited(int directory) {
    struct stat wanted {};
    if (::fstat(directory, &wanted) != 0) return false;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const std::string name = entry.path().filename().string();
        char* end = nullptr;
        const long fd = std::strtol(name.c_str(), &end, 10);
        if (*end != '\0' || fd == directory) continue;
        struct stat found {};
        if (::fstat(static_cast<int>(fd), &found) != 0 || found.st_dev != wanted.st_dev ||
            found.st_ino != wanted.st_ino)
            continue;
        if (::flock(static_cast<int>(fd), LOCK_EX | LOCK_NB) == 0) return true;
    }
    return false;
}

}  // namespace

LockAttempt try_settings_lock(const std::filesystem::path& directory, std::intptr_t& held) {
    held = -1;
    FileDescriptor opened(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (opened.fd < 0) return LockAttempt::missing;
    int locked;
    while ((locked = ::flock(opened.fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked != 0 && !lock_inherited(opened.fd)) return LockAttempt::busy;
    held = opened.release();
    return LockAttempt::taken;
}

// Closing the descriptor lets the lock go; an inherited one stays with its descriptor.
void release_settings_lock(std::intptr_t held) { ::close(static_cast<int>(held)); }

}  // namespace brimvale::platform
