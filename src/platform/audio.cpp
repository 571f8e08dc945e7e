#include "platform/audio.h"

#include "platform/data_files.h"
#include "platform/page.h"
#include "types.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>
#include <vector>

namespace brimvale::platform {

namespace {

// Whole milliseconds that `bytes` of samples in `format` play for.
std::uint32_t duration_ms(Uint32 bytes, SDL_AudioFormat format, int channels, int frequency) {
    const std::uint64_t bytes_per_second = static_cast<std::uint64_t>(SDL_AUDIO_BITSIZE(format) / 8) *
                                           static_cast<std::uint64_t>(channels) * static_cast<std::uint64_t>(frequency);
    if (bytes_per_second == 0) return 0;
    return static_cast<std::uint32_t>(std::uint64_t{bytes} * 1000 / bytes_per_second);
}

FatalError line_failure(const std::string& path, const std::string& reason) {
    return FatalError("cannot load sound " + full_path(path) + ": " + reason);
}

// The voice line's bytes, once they have passed the checks: the sound library
// sees only a playable WAV of a voice line's length, never the file itself.
std::string read_line(const std::string& path) {
    FileContents file = read_voice_line(path);
    if (file.problem) throw line_failure(path, *file.problem);
    return std::move(file.bytes);
}

// How long the WAV in `bytes` plays; nothing when SDL cannot read it.
std::optional<std::uint32_t> wav_bytes_duration_ms(const std::string& bytes) {
    SDL_AudioSpec format;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(stream_of(bytes).get(), 0, &format, &samples, &length) == nullptr) return std::nullopt;
    SDL_FreeWAV(samples);
    return duration_ms(length, format.format, format.channels, format.freq);
}

// A stand-in for a voice line that the page has not brought yet: silent, as
// long as the line will be. Nothing where the line is at hand (always so on
// the desktop).
std::optional<Sound> not_arrived(const std::string& path) {
    const auto duration = late_voice_line_ms(path);
    if (!duration) return std::nullopt;
    return Sound(path, nullptr, *duration, true);
}

class SilentPlayer final : public SoundPlayer {
public:
    Sound load(const std::string& path) override {
        if (auto stand_in = not_arrived(path)) return *stand_in;
        const auto duration = wav_bytes_duration_ms(read_line(path));
        if (!duration) throw line_failure(path, SDL_GetError());
        return Sound(path, nullptr, *duration);
    }
    void play(const Sound& sound) override {
        note_start(sound, sound.late() && late_voice_line_ms(sound.path()).has_value());
    }
    bool busy() override { return false; }
};

// SDL_mixer. Each channel keeps a share of the chunk it plays, so a voice line
// outlives the reaction that loaded it; the share is dropped on the main thread
// once the channel has fallen silent.
class MixerPlayer final : public SoundPlayer {
public:
    MixerPlayer() {
        Mix_AllocateChannels(16);
    }

    ~MixerPlayer() override {
        Mix_HaltChannel(-1);
        playing_.clear();
        Mix_CloseAudio();
    }

    Sound load(const std::string& path) override {
        if (auto stand_in = not_arrived(path)) return *stand_in;
        return load_at_hand(path);
    }

    void play(const Sound& sound) override {
        release_finished();
        if (sound.late()) {
            // Loaded before it had arrived: played from the copy that has
            // arrived since, if it has.
            const Sound* arrived = arrived_copy(sound.path());
            note_start(arrived ? *arrived : sound, arrived == nullptr);
            if (arrived != nullptr) start(*arrived);
            return;
        }
        note_start(sound);
        start(sound);
    }

    bool busy() override {
        release_finished();
        return Mix_Playing(-1) > 0;
    }

private:
    Sound load_at_hand(const std::string& path) {
        const std::string bytes = read_line(path);
        Mix_Chunk* chunk = Mix_LoadWAV_RW(stream_of(bytes).get(), 0);
        if (chunk == nullptr) throw line_failure(path, Mix_GetError());
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        return Sound(path, std::shared_ptr<void>(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); }),
                     duration_ms(chunk->alen, format, channels, frequency));
    }

    // The late line's own samples, loaded once it has arrived; null before.
    const Sound* arrived_copy(const std::string& path) {
        if (const auto found = arrived_.find(path); found != arrived_.end()) return &found->second;
        if (late_voice_line_ms(path)) return nullptr;
        return &arrived_.emplace(path, load_at_hand(path)).first->second;
    }

    void start(const Sound& sound) {
        auto* chunk = static_cast<Mix_Chunk*>(sound.samples().get());
        if (chunk == nullptr) return;
        int channel = Mix_PlayChannel(-1, chunk, 0);
        const int channels = Mix_AllocateChannels(-1);
        if (channel < 0 && Mix_Playing(-1) >= channels) {
            // Every channel is busy: open more rather than drop the line.
            Mix_AllocateChannels(std::max(8, channels * 2));
            channel = Mix_PlayChannel(-1, chunk, 0);
        }
        if (channel < 0) return;
        if (playing_.size() <= static_cast<std::size_t>(channel)) playing_.resize(static_cast<std::size_t>(channel) + 1);
        playing_[static_cast<std::size_t>(channel)] = sound.samples();
    }

    void release_finished() {
        for (std::size_t channel = 0; channel < playing_.size(); ++channel)
            if (playing_[channel] && Mix_Playing(static_cast<int>(channel)) == 0) playing_[channel].reset();
    }

    std::vector<std::shared_ptr<void>> playing_;
    std::map<std::string, Sound> arrived_;  // late lines, by path, once they have come
};

}  // namespace

SoundPlayer& silent_player() {
    static SilentPlayer player;
    return player;
}

std::unique_ptr<SoundPlayer> open_mixer() {
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return nullptr;
    return std::make_unique<MixerPlayer>();
}

}  // namespace brimvale::platform
