// Reading a file whole, or its first bytes, through the one read call that
// each system's file reading gives (read_at): the same on every system.
#include "platform/file_reading.h"

#include <array>
#include <cerrno>

namespace brimvale::platform {

WholeFile read_whole(const FileDescriptor& file, std::uintmax_t bytes, std::uintmax_t byte_limit) {
    WholeFile whole;
    std::string& data = whole.bytes;
    data.assign(static_cast<std::size_t>(bytes), '\0');
    std::size_t have = 0;
    std::array<char, 4096> more{};
    for (;;) {
        const bool grown = have == data.size();
        const long long got = grown ? read_at(file, more.data(), more.size(), have)
                                    : read_at(file, data.data() + have, data.size() - have, have);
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
    const long long got = read_at(file, start.data(), start.size(), 0);
    if (got < 0) return std::nullopt;
    return static_cast<std::size_t>(got);
}

}  // namespace brimvale::platform
