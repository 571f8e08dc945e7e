/*
 * Wraps the system's file calls so that failures come back as errno values and findings as a
 * FileStatus, without any wording or verdict. Looking at a path and opening it share one
 * translation, so their answers can be compared. An opened descriptor is then read by offset or
 * given to a stream.
 */
#include "platform/file_reading.h"

#include <cerrno>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimvale::platform {

namespace {

FileStatus status_of(const struct stat& status) {
    const auto kind = S_ISREG(status.st_mode)    ? FileKind::regular
                      : S_ISDIR(status.st_mode)  ? FileKind::directory
                      : S_ISFIFO(status.st_mode) ? FileKind::named_pipe
                      : S_ISSOCK(status.st_mode) ? FileKind::socket
                      : S_ISCHR(status.st_mode)  ? FileKind::character_device
                      : S_ISBLK(status.st_mode)  ? FileKind::block_device
                                                 : FileKind::other;
    // Only a regular file's size tells how much there is to read, so the kind comes first.
    return {kind, static_cast<std::uintmax_t>(status.st_size)};
}

}  // namespace

int file_status(const std::filesystem::path& path, FileStatus& status) {
    struct stat found {};
    if (::stat(path.c_str(), &found) != 0) return errno;
    status = status_of(found);
    return 0;
}

int open_without_blocking(const std::filesystem::path& path, FileDescriptor& file, FileStatus& status) {
    file.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file.fd < 0) return errno;
    struct stat found {};
    // Asks the descriptor, not the path, so the answer holds even if the name has since gone to
    // another file.
    if (::fstat(file.fd, &found) != 0) return errno;
    status = status_of(found);
    return 0;
}

long long read_at(const FileDescriptor& file, void* buffer, std::size_t size, std::uintmax_t offset) {
    for (;;) {
        const ssize_t got = ::pread(file.fd, buffer, size, static_cast<off_t>(offset));
        // Nothing was read yet, so the same offset is right for the retry.
        if (got < 0 && errno == EINTR) continue;
        return got;
    }
}

std::optional<std::filesystem::path> removed_working_directory() {
    std::error_code error;
    std::string was = std::filesystem::read_symlink("/proc/self/cwd", error).string();
    constexpr std::string_view deleted = " (deleted)";
    if (was.ends_with(deleted)) was.resize(was.size() - deleted.size());
    if (error || !std::filesystem::path(was).is_absolute()) return std::nullopt;
    return was;
}

std::FILE* stream_of_descriptor(FileDescriptor& file) {
    std::FILE* stream = ::fdopen(file.fd, "rb");
    // Once the stream exists it closes the descriptor; keeping it here too would close it twice.
    if (stream != nullptr) file.release();
    return stream;
}

}  // namespace brimvale::platform
