// Windows: the settings live in %APPDATA%\brimvale\settings.ini, the folder
// Windows keeps for each user's program settings (roaming with the profile).
// Files are opened by their UTF-16 names, in binary mode (the C runtime would
// otherwise turn the file's line ends into others) and not inherited. Windows
// has no named pipes at a file's path, so opening never waits; a file cannot
// be renamed over another there, so MoveFileExW replaces it. The save
// itself is made of these calls in settings_file_saving.cpp.
#include "platform/settings_file.h"

#include "platform/file_descriptor.h"
#include "platform/file_writing.h"
#include "platform/text.h"

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <string_view>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

namespace brimvale::platform {

namespace {

// Windows' own words for a failed system call, as one line.
std::string windows_reason(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = length ? utf8_of(std::filesystem::path(std::wstring(text, length)))
                                 : "error " + std::to_string(error);
    ::LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    return message;
}

}  // namespace

// The folder is asked of the environment as Windows sets it for every
// process; a program that starts the game without it gets no settings kept.
std::optional<std::filesystem::path> settings_path() {
    wchar_t folder[MAX_PATH * 4];
    const DWORD length = ::GetEnvironmentVariableW(L"APPDATA", folder, std::size(folder));
    if (length == 0 || length >= std::size(folder)) return std::nullopt;
    const std::filesystem::path base(std::wstring(folder, length));
    if (!base.is_absolute()) return std::nullopt;
    return base / "brimvale" / "settings.ini";
}

std::string no_settings_path_reason() { return "APPDATA is not set"; }

std::string settings_place_for_help() { return "\n%APPDATA%\\brimvale\\settings.ini"; }

// Windows follows no link of the player's at the settings' place.
std::filesystem::path file_behind_link(const std::filesystem::path& path, std::error_code& error) {
    error.clear();
    return path;
}

// A file the player marked read-only is not the game's to replace, though
// Windows would let MoveFileExW do it.
bool is_read_only(const std::filesystem::path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

// Windows keeps no permissions that the new file would need to take over.
int create_exclusive(const std::filesystem::path& temporary, const std::filesystem::path&, FileDescriptor& file) {
    file.fd = ::_wopen(temporary.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                       _S_IREAD | _S_IWRITE);
    return file.fd < 0 ? errno : 0;
}

int write_all(const FileDescriptor& file, std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const int written = ::_write(file.fd, bytes.data() + done, static_cast<unsigned>(bytes.size() - done));
        if (written < 0) return errno;
        done += static_cast<std::size_t>(written);
    }
    return 0;
}

int flush_to_disk(const FileDescriptor& file) { return ::_commit(file.fd) == 0 ? 0 : errno; }

int close_file(FileDescriptor& file) { return ::_close(file.release()) == 0 ? 0 : errno; }

// A file cannot be renamed over another on Windows: MoveFileExW replaces it.
std::optional<std::string> replace_file(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return std::nullopt;
    return windows_reason(::GetLastError());
}

// One left by a killed save may be read-only, which Windows would not remove.
void remove_file(const std::filesystem::path& path) {
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::_wunlink(path.c_str());
}

// Windows locks no folder, and a lock file would stay beside the settings:
// the games of one player's session take turns through a named mutex
// instead. One whose game ended in the middle of a save passes on to the
// next game that tries it (WAIT_ABANDONED), so it never blocks it. A mutex
// is its holder's thread's own, so no program that started the game can
// hold it for the game.
LockAttempt try_settings_lock(const std::filesystem::path& directory, std::intptr_t& held) {
    held = -1;
    std::error_code error;
    if (!std::filesystem::is_directory(directory, error)) return LockAttempt::missing;
    HANDLE mutex = ::CreateMutexW(nullptr, FALSE, L"Local\\brimvale-settings");
    if (mutex == nullptr) return LockAttempt::missing;
    const DWORD waited = ::WaitForSingleObject(mutex, 0);
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
        held = reinterpret_cast<std::intptr_t>(mutex);
        return LockAttempt::taken;
    }
    ::CloseHandle(mutex);
    return waited == WAIT_TIMEOUT ? LockAttempt::busy : LockAttempt::missing;
}

void release_settings_lock(std::intptr_t held) {
    const auto mutex = reinterpret_cast<HANDLE>(held);
    ::ReleaseMutex(mutex);
    ::CloseHandle(mutex);
}

}  // namespace brimvale::platform
