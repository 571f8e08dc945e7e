#include "platform.h"

#include "sdl_handles.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <chrono>
#include <unistd.h>

namespace brimvale::platform {

namespace {

class SystemClock final : public WallClock {
public:
    std::int64_t now_seconds() override {
        using namespace std::chrono;
        return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    }
};

class SdlTicks final : public TickCount {
public:
    std::uint32_t now_ms() override { return SDL_GetTicks(); }
};

// Used while the mixer is closed ("Warning, sound disabled"): nothing is heard
// and nothing is ever busy, but a voice line that cannot be read still fails
// where it would with sound, so a broken install shows up the same way.
class SilentPlayer final : public SoundPlayer {
public:
    Sound load(const std::string& path) override {
        SDL_AudioSpec format;
        Uint8* samples = nullptr;
        Uint32 length = 0;
        if (SDL_LoadWAV(path.c_str(), &format, &samples, &length) == nullptr)
            throw FatalError("cannot load sound " + path + ": " + SDL_GetError());
        const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> release(samples, &SDL_FreeWAV);
        return Sound(path, nullptr);
    }
    void play(const Sound&) override {}
    bool busy() override { return false; }
};

// SDL_mixer. Each channel keeps a share of the chunk it plays, so a voice line
// outlives the reaction that loaded it; the share is dropped on the main thread
// once the channel has fallen silent.
class MixerPlayer final : public SoundPlayer {
public:
    Sound load(const std::string& path) override {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (chunk == nullptr) throw FatalError("cannot load sound " + path + ": " + Mix_GetError());
        return Sound(path, std::shared_ptr<void>(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); }));
    }

    void play(const Sound& sound) override {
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

    ~MixerPlayer() override {
        Mix_HaltChannel(-1);
        playing_.clear();
    }

private:
    void release_finished() {
        for (std::size_t channel = 0; channel < playing_.size(); ++channel)
            if (playing_[channel] && Mix_Playing(static_cast<int>(channel)) == 0) playing_[channel].reset();
    }

    std::vector<std::shared_ptr<void>> playing_;
};

SystemClock system_clock_seam;
SdlTicks sdl_ticks_seam;
SilentPlayer silent_player_seam;

// The process-wide random source that goats, the level and the reactions share.
Mt19937Random& process_random() {
    static Mt19937Random random;
    return random;
}

// What tests put in place; empty members fall back to the real seams.
Seams& overrides() {
    static Seams seams;
    return seams;
}

// The mixer's player while the mixer is open, else the silent one.
SoundPlayer* real_sound_player = &silent_player_seam;

std::uint32_t open_display_format = SDL_PIXELFORMAT_UNKNOWN;

// The format of every frame and picture: 32-bit, no alpha. The streaming
// texture that shows the frame uses the same, so presenting is one copy.
constexpr std::uint32_t frame_format = SDL_PIXELFORMAT_RGB888;

Key key_of(SDL_Keycode code) {
    switch (code) {
    case SDLK_ESCAPE: return Key::escape;
    case SDLK_RETURN: return Key::enter;
    case SDLK_KP_ENTER: return Key::keypad_enter;
    case SDLK_y: return Key::y;
    case SDLK_n: return Key::n;
    default: return Key::other;
    }
}

std::string lower_case(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

Mt19937Random::Mt19937Random() {
    std::random_device device;
    const auto now = static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::seed_seq seed{device(), device(), now, static_cast<std::uint32_t>(getpid())};
    engine_.seed(seed);
}

int Mt19937Random::uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine_); }

WallClock& wall_clock() { return overrides().clock ? *overrides().clock : system_clock_seam; }
TickCount& ticks() { return overrides().ticks ? *overrides().ticks : sdl_ticks_seam; }
RandomSource& random() { return overrides().random ? *overrides().random : process_random(); }
SoundPlayer& sound() { return overrides().sound ? *overrides().sound : *real_sound_player; }

void play_file(const std::string& path) { sound().play(sound().load(path)); }

ScopedSeams::ScopedSeams(const Seams& replacement) : previous_(overrides()) {
    Seams& now = overrides();
    if (replacement.clock) now.clock = replacement.clock;
    if (replacement.ticks) now.ticks = replacement.ticks;
    if (replacement.random) now.random = replacement.random;
    if (replacement.sound) now.sound = replacement.sound;
}

ScopedSeams::~ScopedSeams() { overrides() = previous_; }

std::filesystem::path executable_dir() {
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) return self.parent_path();
    char* base = SDL_GetBasePath();
    std::filesystem::path dir = base ? base : ".";
    SDL_free(base);
    return std::filesystem::absolute(dir);
}

std::u32string utf8_to_u32(std::string_view utf8) {
    const auto unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    std::u32string out(static_cast<std::size_t>(unicode.countChar32()), U'\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = unicode.toUTF32(reinterpret_cast<UChar32*>(out.data()), static_cast<int32_t>(out.size()), status);
    out.resize(static_cast<std::size_t>(std::max(0, n)));
    return out;
}

std::string u32_to_utf8(std::u32string_view text) {
    const auto unicode = icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(text.data()), static_cast<int32_t>(text.size()));
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

Libraries::Libraries() {
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_TIMER | SDL_INIT_EVENTS);
    IMG_Init(IMG_INIT_PNG);
    fonts_ = TTF_Init() == 0;
    sound_ = Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    if (sound_) {
        Mix_AllocateChannels(16);
        player_ = std::make_unique<MixerPlayer>();
        real_sound_player = player_.get();
    }
}

Libraries::~Libraries() {
    if (player_) {
        real_sound_player = &silent_player_seam;
        player_.reset();
        Mix_CloseAudio();
    }
    Mix_Quit();
    if (fonts_) TTF_Quit();
    IMG_Quit();
    SDL_Quit();
}

struct Display::Impl {
    WindowPtr window;
    RendererPtr renderer;
    TexturePtr texture;
};

namespace {

// The largest size of the frame's shape that fits the desktop's usable area;
// the frame's own size where that fits.
void initial_window_size(int frame_width, int frame_height, int& width, int& height) {
    width = frame_width;
    height = frame_height;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    // Leave room for the window's title bar and borders.
    const double room_w = usable.w * 0.95, room_h = usable.h * 0.92;
    const double fit = std::min({1.0, room_w / frame_width, room_h / frame_height});
    width = std::max(1, static_cast<int>(frame_width * fit));
    height = std::max(1, static_cast<int>(frame_height * fit));
}

}  // namespace

Display::Display(int frame_width, int frame_height, const std::string& caption) : impl_(std::make_unique<Impl>()) {
    int width = 0, height = 0;
    initial_window_size(frame_width, frame_height, width, height);
    impl_->window.reset(SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                         SDL_WINDOW_RESIZABLE));
    if (!impl_->window) throw FatalError(std::string("cannot open the window: ") + SDL_GetError());
    impl_->renderer.reset(SDL_CreateRenderer(impl_->window.get(), -1, 0));
    if (!impl_->renderer) throw FatalError(std::string("cannot open the window's renderer: ") + SDL_GetError());
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_RenderSetLogicalSize(impl_->renderer.get(), frame_width, frame_height);
    impl_->texture.reset(SDL_CreateTexture(impl_->renderer.get(), frame_format, SDL_TEXTUREACCESS_STREAMING,
                                           frame_width, frame_height));
    if (!impl_->texture) throw FatalError(std::string("cannot create the window's frame: ") + SDL_GetError());
    open_display_format = frame_format;
}

Display::~Display() { open_display_format = SDL_PIXELFORMAT_UNKNOWN; }

void Display::present(SDL_Surface* frame) {
    SDL_UpdateTexture(impl_->texture.get(), nullptr, frame->pixels, frame->pitch);
    SDL_SetRenderDrawColor(impl_->renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(impl_->renderer.get());
    SDL_RenderCopy(impl_->renderer.get(), impl_->texture.get(), nullptr, nullptr);
    SDL_RenderPresent(impl_->renderer.get());
}

std::uint32_t display_format() {
    if (open_display_format == SDL_PIXELFORMAT_UNKNOWN)
        throw FatalError("cannot convert a picture to the display's format: no window is open");
    return open_display_format;
}

std::vector<Event> take_events() {
    std::vector<Event> events;
    // SDL reports a key's text as a separate event right after its key-down.
    bool text_goes_to_last_key = false;
    bool drop_next_text = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            events.emplace_back(QuitRequest{});
            text_goes_to_last_key = false;
            break;
        case SDL_KEYDOWN:
            // A held key gives one press; its repeats and their text are dropped.
            if (e.key.repeat != 0) {
                drop_next_text = true;
                text_goes_to_last_key = false;
                break;
            }
            events.emplace_back(KeyPress{key_of(e.key.keysym.sym), lower_case(SDL_GetKeyName(e.key.keysym.sym)), {}});
            text_goes_to_last_key = true;
            drop_next_text = false;
            break;
        case SDL_TEXTINPUT: {
            if (drop_next_text) {
                drop_next_text = false;
                break;
            }
            auto text = utf8_to_u32(e.text.text);
            if (text_goes_to_last_key) {
                std::get<KeyPress>(events.back()).text = std::move(text);
            } else {
                // Text without a key of its own: an input method, a compose
                // sequence, a character from another layout.
                events.emplace_back(KeyPress{Key::other, {}, std::move(text)});
            }
            text_goes_to_last_key = false;
            break;
        }
        default:
            events.emplace_back(OtherEvent{});
            text_goes_to_last_key = false;
            break;
        }
    }
    return events;
}

void FrameLimiter::wait(int fps) {
    // Rounded up, so that the loop never runs faster than the cap.
    const auto frame_ms = static_cast<std::uint32_t>((1000 + fps - 1) / fps);
    std::uint32_t now = ticks().now_ms();
    if (started_ && now - last_ms_ < frame_ms) {
        SDL_Delay(frame_ms - (now - last_ms_));
        now = ticks().now_ms();
    }
    started_ = true;
    last_ms_ = now;
}

}  // namespace brimvale::platform
