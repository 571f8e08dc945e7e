// A data file opened and read by the system's own calls: the one part of the
// data files' checks that differs between Linux and Windows. The build picks
// file_access.cpp (POSIX) or file_access_windows.cpp.
#pragma once

#include "platform/file_descriptor.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace brimvale::platform {

// The system's reason for error number `error`, as a phrase: "the file does
// not exist", "permission denied", "file name too long".
inline std::string reason_of(int error) {
    if (error == ENOENT) return "the file does not exist";
    std::string text = std::error_code(error, std::generic_category()).message();
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

// Opens `path` for reading when it is a regular file, and gives its size in
// `bytes`; otherwise why not: the system's reason, or "it is a directory, not
// a regular file" (a named pipe, a socket, a device). Anything else is refused
// before it is opened (opening some devices does something), the opening does
// not wait (a named pipe put there since cannot hold the game), and what was
// opened is judged again. Symbolic links are followed.
std::optional<std::string> open_regular_file(const std::filesystem::path& path, FileDescriptor& file,
                                             std::uintmax_t& bytes);

// Reads up to `size` bytes from `offset` of the open file, leaving the
// position it reads from next as it was: how many (0 at its end), or -1 with
// errno set.
long long read_at(const FileDescriptor& file, void* buffer, std::size_t size, std::uintmax_t offset);

// Where the working directory was, when it has been removed since the game
// was started in it and the system still knows; nothing otherwise.
std::optional<std::filesystem::path> removed_working_directory();

// A C stream reading the open file from where it stands, which then owns the
// descriptor (`file` lets it go); null, with errno set, when there is none.
std::FILE* stream_of_file(FileDescriptor& file);

}  // namespace brimvale::platform
