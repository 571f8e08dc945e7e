#include "platform/audio.h"

#include "platform/data_files.h"
#include "types.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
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

class SilentPlayer final : public SoundPlayer {
public:
    Sound load(const std::string& path) override {
        const auto duration = wav_bytes_duration_ms(read_line(path));
        if (!duration) throw line_failure(path, SDL_GetError());
        return Sound(path, nullptr, *duration);
    }
    void play(const Sound& sound) override { note_start(sound); }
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
        const std::string bytes = read_line(path);
        Mix_Chunk* chunk = Mix_LoadWAV_RW(stream_of(bytes).get(), 0);
        if (chunk == nullptr) throw line_failure(path, Mix_GetError());
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        return Sound(path, std::shared_ptr<void>(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); }),
                     duration_ms(chunk->alen, format, channels, frequency));
    }

    void play(const Sound& sound) override {
        note_start(sound);
        release_finished();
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

    bool busy() override {
        release_finished();
        return Mix_Playing(-1) > 0;
    }

private:
    void release_finished() {
        for (std::size_t channel = 0; channel < playing_.size(); ++channel)
            if (playing_[channel] && Mix_Playing(static_cast<int>(channel)) == 0) playing_[channel].reset();
    }

    std::vector<std::shared_ptr<void>> playing_;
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
