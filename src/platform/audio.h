// Sound: a voice line in memory, and the players that play it: SDL_mixer's
// while the mixer is open, and a silent one that stands in for it when sound
// is unavailable. The game reaches the player through platform::sound()
// (seams.h), where the libraries put the mixer's and tests put their own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace brimvale::platform {

// A voice line loaded into memory. Copies share the same samples. A sound that
// has started keeps playing to its end even when every copy is gone.
class Sound {
public:
    Sound() = default;
    Sound(std::string path, std::shared_ptr<void> samples, std::uint32_t duration_ms = 0, bool late = false)
        : path_(std::move(path)), samples_(std::move(samples)), duration_ms_(duration_ms), late_(late) {}
    const std::string& path() const { return path_; }
    const std::shared_ptr<void>& samples() const { return samples_; }
    // How long the line lasts, in milliseconds, whether or not it is heard.
    std::uint32_t duration_ms() const { return duration_ms_; }
    // The line had not arrived when it was loaded (a web page brings the
    // voice lines after its first frame): the player looks for it again
    // each time it is played.
    bool late() const { return late_; }

private:
    std::string path_;
    std::shared_ptr<void> samples_;
    std::uint32_t duration_ms_ = 0;
    bool late_ = false;
};

// The latest line a player started. `number` counts the starts (0: none yet),
// so that the same line started twice in a row is told apart. A line that had
// still not arrived when it was started was not heard: its words show
// whatever the subtitles are set to, as they would without sound.
struct StartedLine {
    std::string path;
    std::uint32_t duration_ms = 0;
    std::uint64_t number = 0;
    bool not_arrived = false;
};

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Reads a WAV file (path relative to the working directory). Throws
    // FatalError naming the file when it cannot be read.
    virtual Sound load(const std::string& path) = 0;
    // Plays once, no looping, on any free channel; returns at once.
    virtual void play(const Sound& sound) = 0;
    // Whether any sound is still playing.
    virtual bool busy() = 0;
    // What play() started last, heard or not: the game shows its subtitle.
    const StartedLine& latest_start() const { return latest_start_; }

protected:
    // Every player's play() notes the line here, also when nothing is heard.
    void note_start(const Sound& sound, bool not_arrived = false) {
        latest_start_ = {sound.path(), sound.duration_ms(), latest_start_.number + 1, not_arrived};
    }

private:
    StartedLine latest_start_;
};

// Nothing is heard and nothing is ever busy, but a voice line that cannot be
// read still fails where it would with sound, so a broken install shows up the
// same way.
SoundPlayer& silent_player();

// Opens the mixer; null when no audio device could be opened. Destroying it
// halts every channel and closes the mixer again.
std::unique_ptr<SoundPlayer> open_mixer();

}  // namespace brimvale::platform
