// The process and its libraries: starting SDL with its image, font and mixer
// libraries, and finding the executable's own directory.
#pragma once

#include "platform/seams.h"

#include <filesystem>
#include <memory>

namespace brimvale::platform {

// Starts SDL and its image, font and mixer libraries, and shuts them down again.
// A library that fails to start is noted, never fatal here. While the mixer is
// open it serves as sound() (unless a test has put its own in place); without it
// a silent player that still checks that the voice lines can be read does.
class Libraries {
public:
    Libraries();
    ~Libraries();
    Libraries(const Libraries&) = delete;
    Libraries& operator=(const Libraries&) = delete;

    bool fonts_available() const { return fonts_; }
    bool sound_available() const { return mixer_ != nullptr; }

private:
    bool fonts_ = false;
    std::unique_ptr<SoundPlayer> mixer_;
};

// The absolute directory that holds the running executable.
std::filesystem::path executable_dir();

}  // namespace brimvale::platform
