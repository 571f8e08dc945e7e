// Windows: files are opened by their UTF-16 names, in binary mode (the C
// runtime would otherwise change line ends inside pictures and sounds) and
// not inherited. Windows has no named pipes, sockets or devices at a file's
// path, so the opening never waits; and it has no pread, so a read at an
// offset moves the position and puts it back.
#include "platform/file_reading.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <sys/stat.h>

namespace brimvale::platform {

namespace {

FileStatus status_of(const struct _stat64& status) {
    const auto kind = (status.st_mode & _S_IFMT) == _S_IFREG   ? FileKind::regular
                      : (status.st_mode & _S_IFMT) == _S_IFDIR ? FileKind::directory
                      : (status.st_mode & _S_IFMT) == _S_IFCHR ? FileKind::character_device
                                                               : FileKind::other;
    return {kind, static_cast<std::uintmax_t>(status.st_size)};
}

}  // namespace

// Windows' C runtime has no positioned read: seek, read and seek back, since
// the font's stream is made after its first bytes were read and the font
// library starts reading where the stream stands.
long long read_at(const FileDescriptor& file, void* buffer, std::size_t size, std::uintmax_t offset) {
    const long long was = ::_lseeki64(file.fd, 0, SEEK_CUR);
    if (was < 0 || ::_lseeki64(file.fd, static_cast<long long>(offset), SEEK_SET) < 0) return -1;
    const int got = ::_read(file.fd, buffer, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
    const int error = errno;
    ::_lseeki64(file.fd, was, SEEK_SET);
    errno = error;
    return got;
}

int file_status(const std::filesystem::path& path, FileStatus& status) {
    struct _stat64 found {};
    if (::_wstat64(path.c_str(), &found) != 0) return errno;
    status = status_of(found);
    return 0;
}

// Windows opens no folder as a file: one is told by its kind, as on Linux,
// with nothing opened, so that its callers say "not a regular file" alike.
int open_without_blocking(const std::filesystem::path& path, FileDescriptor& file, FileStatus& status) {
    file.fd = ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (file.fd < 0) {
        const int error = errno;
        FileStatus found;
        if (error == EACCES && file_status(path, found) == 0 && found.kind == FileKind::directory) {
            status = found;
            return 0;
        }
        return error;
    }
    struct _stat64 found {};
    if (::_fstat64(file.fd, &found) != 0) return errno;
    status = status_of(found);
    return 0;
}

// Windows removes no folder that a program is working in.
std::optional<std::filesystem::path> removed_working_directory() { return std::nullopt; }

std::FILE* stream_of_descriptor(FileDescriptor& file) {
    std::FILE* stream = ::_fdopen(file.fd, "rb");
    if (stream != nullptr) file.release();
    return stream;
}

}  // namespace brimvale::platform
