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

// The game is a windowed program: its standard error goes nowhere the player
// sees. Without a window to show (SDL's dummy or offscreen driver, as in the
// tests), nothing is shown either, and nothing waits for a click. An error
// of the start-up comes after SDL has stopped, so the driver asked for counts.
void show_fatal_error(const std::string& message) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (driver && (std::string_view(driver) == "dummy" || std::string_view(driver) == "offscreen")) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Brimvale", message.c_str(), nullptr);
}

}  // namespace brimvale::platform
