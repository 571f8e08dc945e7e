#include "platform/file_reading.h"

#include <array>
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
    if (::fstat(file.fd, &found) != 0) return errno;
    status = status_of(found);
    return 0;
}

WholeFile read_whole(const FileDescriptor& file, std::uintmax_t bytes, std::uintmax_t byte_limit) {
    WholeFile whole;
    std::string& data = whole.bytes;
    data.assign(static_cast<std::size_t>(bytes), '\0');
    std::size_t have = 0;
    std::array<char, 4096> more{};
    for (;;) {
        const bool grown = have == data.size();
        const ssize_t got = grown ? ::pread(file.fd, more.data(), more.size(), static_cast<off_t>(have))
                                  : ::pread(file.fd, data.data() + have, data.size() - have, static_cast<off_t>(have));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            whole.error = errno;
            data.clear();
            return whole;
        }
        if (got == 0) break;
        if (grown) data.append(more.data(), static_cast<std::size_t>(got));
        have += static_cast<std::size_t>(got);
        if (have > byte_limit) {
            whole.over_limit = true;
            data.clear();
            return whole;
        }
    }
    data.resize(have);
    return whole;
}

std::optional<std::size_t> read_start(const FileDescriptor& file, std::span<unsigned char> start) {
    const ssize_t got = ::pread(file.fd, start.data(), start.size(), 0);
    if (got < 0) return std::nullopt;
    return static_cast<std::size_t>(got);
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
    if (stream != nullptr) file.release();
    return stream;
}

}  // namespace brimvale::platform
