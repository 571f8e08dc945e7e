// The audio device: SDL_mixer's player while the mixer is open, and a silent
// player that stands in for it when sound is unavailable.
#pragma once

#include "platform/seams.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace brimvale::platform {

// Loads a voice line and plays it once, keeping no hold on it: it plays to its end.
void play_file(const std::string& path);

// How long a WAV file plays, in milliseconds; nothing when it cannot be read
// (SDL_GetError() then says why).
std::optional<std::uint32_t> wav_duration_ms(const std::string& path);

// Nothing is heard and nothing is ever busy, but a voice line that cannot be
// read still fails where it would with sound, so a broken install shows up the
// same way.
SoundPlayer& silent_player();

// Opens the mixer and makes its player the one sound() gives; null when no
// audio device could be opened. Destroying it halts every channel and closes
// the mixer again.
std::unique_ptr<SoundPlayer> open_mixer();

}  // namespace brimvale::platform
