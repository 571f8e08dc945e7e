/*
 * Takes a path to an open descriptor in steps: stat, a check of the kind, open, then fstat and the
 * same check again. The descriptor then serves reads by offset or passes to a C stream. Opening
 * tells a failure as a phrase, and an empty optional means success.
 */
#include "platform/file_access.h"

#include <cerrno>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimvale::platform {

namespace {

std::string kind_of_file(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "something else";
}

}  // namespace

std::optional<std::string> open_regular_file(const std::filesystem::path& path, FileDescriptor& file,
                                             std::uintmax_t& bytes) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return reason_of(errno);
    if (!S_ISREG(status.st_mode)) return "it is " + kind_of_file(status.st_mode) + ", not a regular file";
    // `file` should come in holding no descriptor, as this assignment closes none. After a later
    // refusal its destructor closes the new one.
    file.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file.fd < 0) return reason_of(errno);
    if (::fstat(file.fd, &status) != 0) return reason_of(errno);
    if (!S_ISREG(status.st_mode)) return "it is " + kind_of_file(status.st_mode) + ", not a regular file";
    bytes = static_cast<std::uintmax_t>(status.st_size);
    return std::nullopt;
}

long long read_at(const FileDescriptor& file, void* buffer, std::size_t size, std::uintmax_t offset) {
    for (;;) {
        const ssize_t got = ::pread(file.fd, buffer, size, static_cast<off_t>(offset));
        if (got >= 0 || errno != EINTR) return got;
    }
}

std::optional<std::filesystem::path> removed_working_directory() {
    std::error_code error;
    std::string was = std::filesystem::read_symlink("/proc/self/cwd", error).string();
    constexpr std::string_view deleted = " (deleted)";
    // Linux adds this suffix to the link of a removed directory: "/tmp/a (deleted)" is cut to
    // "/tmp/a".
    if (was.ends_with(deleted)) was.resize(was.size() - deleted.size());
    if (error || !std::filesystem::path(was).is_absolute()) return std::nullopt;
    return was;
}

std::FILE* stream_of_file(FileDescriptor& file) {
    std::FILE* stream = ::fdopen(file.fd, "rb");
    // Only on success, when fclose() takes over the closing; otherwise `file` still closes it.
    if (stream) file.release();
    return stream;
}

}  // namespace brimvale::platform
