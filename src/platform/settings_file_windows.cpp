// Windows: the settings live in %APPDATA%\brimvale\settings.ini, the folder
// Windows keeps for each user's program settings (roaming with the profile).
// Files are opened by their UTF-16 names, in binary mode (the C runtime would
// otherwise turn the file's line ends into others) and not inherited. Windows
// has no named pipes at a file's path, so opening never waits; a file cannot
// be renamed over another there, so MoveFileExW replaces it.
#include "platform/settings_file.h"

#include "platform/file_descriptor.h"
#include "platform/file_reading.h"
#include "platform/text.h"

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <utility>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

namespace brimvale::platform {

namespace {

std::string reason(int error) { return std::strerror(error); }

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

std::optional<std::string> write_all(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const int written = ::_write(fd, text.data() + done, static_cast<unsigned>(text.size() - done));
        if (written < 0) return reason(errno);
        done += static_cast<std::size_t>(written);
    }
    if (::_commit(fd) != 0) return reason(errno);
    return std::nullopt;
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

std::optional<std::string> replace_settings_file(const std::filesystem::path& path, const std::string& text) {
    // A file the game would refuse to read at the next start would lose every setting for good.
    if (text.size() > largest_settings_file)
        return "it would hold " + std::to_string(text.size()) +
               " bytes, more than the 64 KiB the game reads; it stays as it is";
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) return "cannot make " + utf8_of(path.parent_path()) + ": " + error.message();

    // A file the player marked read-only is not the game's to replace, though
    // Windows would let MoveFileExW do it.
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return "it is read-only; it stays as it is";

    // One name, reused by every save: a save killed halfway leaves it behind
    // only until the next one replaces it.
    std::filesystem::path temporary = path;
    temporary += ".new";
    // One left by a killed save may be read-only, which Windows would not remove.
    ::SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::_wunlink(temporary.c_str());
    std::optional<std::string> problem;
    {
        FileDescriptor file(::_wopen(temporary.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                                     _S_IREAD | _S_IWRITE));
        if (file.fd < 0) return "cannot write " + utf8_of(temporary) + ": " + reason(errno);
        problem = write_all(file.fd, text);
        if (!problem && ::_close(file.release()) != 0) problem = reason(errno);
    }
    if (!problem &&
        !::MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        problem = windows_reason(::GetLastError());
    if (problem) ::_wunlink(temporary.c_str());
    return problem;
}

// Windows locks no folder, and a lock file would stay beside the settings:
// the games of one player's session take turns through a named mutex
// instead. One whose game ended in the middle of a save passes on to the
// next waiting game (WAIT_ABANDONED), so it never blocks it.
SettingsFileLock::SettingsFileLock(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_directory(path.parent_path(), error)) return;
    HANDLE mutex = ::CreateMutexW(nullptr, FALSE, L"Local\\brimvale-settings");
    if (mutex == nullptr) return;
    const DWORD waited = ::WaitForSingleObject(mutex, INFINITE);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        ::CloseHandle(mutex);
        return;
    }
    held_ = reinterpret_cast<std::intptr_t>(mutex);
}

SettingsFileLock::~SettingsFileLock() {
    if (held_ < 0) return;
    const auto mutex = reinterpret_cast<HANDLE>(held_);
    ::ReleaseMutex(mutex);
    ::CloseHandle(mutex);
}

}  // namespace brimvale::platform
