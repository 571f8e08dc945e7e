// Windows: files are opened by their UTF-16 names, in binary mode (the C
// runtime would otherwise change line ends inside pictures and sounds) and
// not inherited. Windows has no named pipes, sockets or devices at a file's
// path, so the opening never waits; and it has no pread, so a read at an
// offset moves the position and puts it back.
#include "platform/file_access.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <sys/stat.h>

namespace brimvale::platform {

namespace {

std::string kind_of_file(unsigned mode) {
    if ((mode & _S_IFMT) == _S_IFDIR) return "a directory";
    if ((mode & _S_IFMT) == _S_IFCHR) return "a device";
    return "something else";
}

}  // namespace

std::optional<std::string> open_regular_file(const std::filesystem::path& path, FileDescriptor& file,
                                             std::uintmax_t& bytes) {
    struct _stat64 status {};
    if (::_wstat64(path.c_str(), &status) != 0) return reason_of(errno);
    if ((status.st_mode & _S_IFMT) != _S_IFREG) return "it is " + kind_of_file(status.st_mode) + ", not a regular file";
    file.fd = ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (file.fd < 0) return reason_of(errno);
    if (::_fstat64(file.fd, &status) != 0) return reason_of(errno);
    if ((status.st_mode & _S_IFMT) != _S_IFREG) return "it is " + kind_of_file(status.st_mode) + ", not a regular file";
    bytes = static_cast<std::uintmax_t>(status.st_size);
    return std::nullopt;
}

// The position matters: the font's stream is made after its first bytes were
// read, and the font library starts reading where the stream stands.
long long read_at(const FileDescriptor& file, void* buffer, std::size_t size, std::uintmax_t offset) {
    const long long was = ::_lseeki64(file.fd, 0, SEEK_CUR);
    if (was < 0 || ::_lseeki64(file.fd, static_cast<long long>(offset), SEEK_SET) < 0) return -1;
    const int got = ::_read(file.fd, buffer, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
    const int error = errno;
    ::_lseeki64(file.fd, was, SEEK_SET);
    errno = error;
    return got;
}

// Windows removes no folder that a program is working in.
std::optional<std::filesystem::path> removed_working_directory() { return std::nullopt; }

std::FILE* stream_of_file(FileDescriptor& file) {
    std::FILE* stream = ::_fdopen(file.fd, "rb");
    if (stream) file.release();
    return stream;
}

}  // namespace brimvale::platform
