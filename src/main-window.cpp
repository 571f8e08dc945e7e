#include "main-window.h"

namespace brimvale {

int run() { return 0; }

}  // namespace brimvale
