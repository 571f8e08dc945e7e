// The platform layer: the place that talks to the operating system, and to SDL
// about anything other than drawing; decoding a checked PNG picture and the
// font's own checks stay with the code that draws with them (counting_objects,
// text_line). Each concern has its own file under platform/: the seams that
// tests replace (clocks, random source, sound), the audio device, opening and
// checking the data files, the window, the event pump, the system's signals,
// text conversion, the frame limiter, the frame loop, the player's settings
// file (where it lives, reading and replacing it), the libraries' start-up,
// and the process's own start and fatal end. Code that needs one concern
// includes its own header; this one brings them all.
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
