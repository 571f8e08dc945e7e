// The game shell: start-up, the frame loop and the scene.
#pragma once

#include "counting_objects.h"
#include "platform.h"

#include <functional>
#include <vector>

namespace brimvale {

// The whole program: returns the process's exit status.
int run();

}  // namespace brimvale
