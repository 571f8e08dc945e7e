// Reading a file whole without letting it hold the game, for the data files
// and the settings file alike: it is opened without blocking, so that a named
// pipe put in its place cannot wait for a writer that never comes; what was
// opened is told by its kind and size; and it is read whole within a limit,
// read on while it grows. Each caller judges the findings and words its own
// messages. These are the system's file calls of both.
#pragma once

#include "platform/file_descriptor.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace brimvale::platform {

enum class FileKind { regular, directory, named_pipe, socket, character_device, block_device, other };

struct FileStatus {
    FileKind kind = FileKind::other;
    std::uintmax_t bytes = 0;
};

// What the file at `path` is, symbolic links followed, without opening it;
// or the system's error number (errno) when that cannot be told.
int file_status(const std::filesystem::path& path, FileStatus& status);

// Opens `path` for reading into `file` without blocking and tells what was
// opened; gives the system's error number, or 0.
int open_without_blocking(const std::filesystem::path& path, FileDescriptor& file, FileStatus& status);

// The whole content of `file`, found `bytes` long when it was opened. A file
// that has grown since is read on, up to one byte past `byte_limit`.
struct WholeFile {
    std::string bytes;
    int error = 0;            // the system's error number when a read failed
    bool over_limit = false;  // it grew past `byte_limit`
};
WholeFile read_whole(const FileDescriptor& file, std::uintmax_t bytes, std::uintmax_t byte_limit);

// Reads up to `size` bytes at `offset` without moving the file's position:
// how many (0 at its end), or -1 with errno saying why. An interrupted read
// is tried again. The one read call each system gives the two above.
long long read_at(const FileDescriptor& file, void* buffer, std::size_t size, std::uintmax_t offset);

// Reads the file's first bytes into `start`: how many, or nothing when the
// read failed (errno then says why).
std::optional<std::size_t> read_start(const FileDescriptor& file, std::span<unsigned char> start);

// Where the working directory was, when it has been removed since the game
// was started in it and the system still knows; nothing otherwise.
std::optional<std::filesystem::path> removed_working_directory();

// A stream that reads through `file`'s descriptor, which it then owns; null
// when one cannot be made (errno then says why).
std::FILE* stream_of_descriptor(FileDescriptor& file);

}  // namespace brimvale::platform
