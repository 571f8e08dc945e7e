// Brimvale: count the goats before the time runs out.
#include "main-window.h"

int main() { return brimvale::run(); }
