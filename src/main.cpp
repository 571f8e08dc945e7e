// Brimvale: count the goats before the time runs out.
#include "program.h"

int main(int argc, char** argv) {
    const char* const* arguments = argv;
    return brimvale::run({arguments + (argc > 0 ? 1 : 0), arguments + argc});
}
