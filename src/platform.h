// The platform layer: the only place that talks to the operating system and to
// SDL about anything other than drawing. Each concern has its own file under
// platform/: the seams that tests replace (clocks, random source, sound), the
// audio device, the checks that refuse absurd data files, the window, the event
// pump, the system's signals, text conversion, the frame limiter, the frame
// loop, where the player's settings file lives, the libraries' start-up, and
// the process's own start and fatal end.
#pragma once

#include "platform/audio.h"
#include "platform/data_files.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/frame_limiter.h"
#include "platform/main_loop.h"
#include "platform/process.h"
#include "platform/seams.h"
#include "platform/settings_file.h"
#include "platform/signals.h"
#include "platform/system.h"
#include "platform/text.h"
