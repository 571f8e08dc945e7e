#include "platform/process.h"

#include "platform/system.h"

#include <SDL.h>

#include <filesystem>
#include <string_view>
#include <system_error>

namespace brimvale::platform {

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
