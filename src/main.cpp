// Brimvale: count the goats before the time runs out.
#include "program.h"

// On Windows the program starts in SDL's WinMain (SDL2main), which calls this
// main, renamed by this header, with the command line in UTF-8; elsewhere
// the header changes nothing.
#include <SDL_main.h>

int main(int argc, char** argv) {
    const char* const* arguments = argv;
    return brimvale::run({arguments + (argc > 0 ? 1 : 0), arguments + argc});
}
