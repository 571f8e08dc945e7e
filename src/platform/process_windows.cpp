#include "platform/process.h"

#include "platform/system.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <io.h>
#include <windows.h>

namespace brimvale::platform {

// The game is a windowed program, so Windows gives it no console: started
// from cmd or PowerShell it would answer --help and --version into nothing.
// It borrows the console of the program that started it, if there is one
// (Explorer has none). Only a stream with nothing behind it is pointed there:
// `brimvale --version > version.txt` still writes to the file. The prompt
// does not wait for a windowed program, so its next prompt may come first.
void attach_to_console() {
    if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return;
    for (std::FILE* stream : {stdout, stderr}) {
        const int descriptor = ::_fileno(stream);
        // Should this fail, writes to the stream go nowhere, as they did before.
        if (descriptor < 0 || ::_get_osfhandle(descriptor) < 0) std::freopen("CONOUT$", "w", stream);
    }
}

// The data files lie beside brimvale.exe, as the player unpacked them. A
// double click in Explorer starts the game in that folder, but a shortcut
// with another "Start in", a command prompt elsewhere or another program
// starting it do not, and Windows has no launcher script to enter it first.
void enter_data_folder() {
    std::error_code ignored;  // A folder that cannot be entered shows as the first data file's error.
    std::filesystem::current_path(executable_dir(), ignored);
}

namespace {

// Without a window to show (SDL's dummy or offscreen driver, as in the
// tests), no box is shown either, and nothing waits for a click. An error of
// the start-up comes after SDL has stopped, so the driver asked for counts.
bool shows_windows() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return !(driver && (std::string_view(driver) == "dummy" || std::string_view(driver) == "offscreen"));
}

// Whether standard error leads somewhere: a console (the prompt's, borrowed
// by attach_to_console), a file or a pipe. Started from a shortcut or
// Explorer, a windowed program's has nothing behind it.
bool standard_error_leads_somewhere() {
    const int descriptor = ::_fileno(stderr);
    if (descriptor < 0) return false;
    const intptr_t handle = ::_get_osfhandle(descriptor);
    if (handle == -1 || handle == -2) return false;
    return ::GetFileType(reinterpret_cast<HANDLE>(handle)) != FILE_TYPE_UNKNOWN;
}

}  // namespace

// The game is a windowed program: its standard error goes nowhere the player
// sees, so a fatal error shows in a box too.
void show_fatal_error(const std::string& message) {
    if (!shows_windows()) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Brimvale", message.c_str(), nullptr);
}

// A mistyped option from a prompt is read there, as on Linux; from a
// shortcut it would end the game with no word at all.
void show_usage_error(const std::string& message) {
    if (!shows_windows() || standard_error_leads_somewhere()) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Brimvale", message.c_str(), nullptr);
}

}  // namespace brimvale::platform
