// An open file descriptor that closes with its owner.
#pragma once

#include <utility>

#include <unistd.h>

namespace brimvale::platform {

struct FileDescriptor {
    explicit FileDescriptor(int fd_) : fd(fd_) {}
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    // Hands the descriptor over: it is no longer closed here.
    int release() { return std::exchange(fd, -1); }
    int fd;
};

}  // namespace brimvale::platform
