#include "events_test.h"
#include "platform.h"
#include "platform/display_desktop.h"
#include "platform/text.h"
#include "support.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

using namespace brimvale;
using namespace brimvale::events_testing;

namespace {

TEST_F(EventsTest, KeyTextIsAttachedToItsKeyPress) {
    key_down(SDLK_7);
    text("7");
    key_up(SDLK_7);
    key_down(SDLK_BACKSPACE);
    auto events = platform::take_events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(press(events[0]).name, "7");
    EXPECT_EQ(press(events[0]).text, U"7");
    EXPECT_TRUE(std::holds_alternative<OtherEvent>(events[1]));
    EXPECT_EQ(press(events[2]).name, "backspace");
    EXPECT_EQ(press(events[2]).text, U"");
}

TEST_F(EventsTest, TextWithoutAKeyIsAPressOfItsOwn) {
    text("\xE0\xA5\xA7\xE0\xA5\xAB");  // Devanagari one and five, from an input method
    auto events = platform::take_events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(press(events[0]).name, "");
    EXPECT_EQ(press(events[0]).text, U"\u0967\u096B");
}

TEST_F(EventsTest, HeldKeyGivesOnePress) {
    key_down(SDLK_a);
    text("a");
    key_down(SDLK_a, true);
    text("a");
    key_down(SDLK_a, true);
    text("a");
    auto events = platform::take_events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(press(events[0]).text, U"a");
}

// Only the text right after a repeat is the repeat's: a held key that types
// nothing (Backspace) must not swallow a later key's text or an input method's.
TEST_F(EventsTest, ARepeatDropsOnlyItsOwnText) {
    key_down(SDLK_BACKSPACE);
    key_down(SDLK_BACKSPACE, true);
    key_up(SDLK_BACKSPACE);
    text("\xC3\xA9");  // from an input method
    key_down(SDLK_LEFT, true);
    key_down(SDLK_7);
    text("7");
    auto events = platform::take_events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(press(events[0]).name, "backspace");
    EXPECT_TRUE(std::holds_alternative<OtherEvent>(events[1]));
    EXPECT_EQ(press(events[2]).text, U"\u00e9");
    EXPECT_EQ(press(events[3]).name, "7");
    EXPECT_EQ(press(events[3]).text, U"7");
}

TEST_F(EventsTest, KeysTheShellTellsApart) {
    const std::vector<std::pair<SDL_Keycode, Key>> table{
        {SDLK_ESCAPE, Key::escape}, {SDLK_RETURN, Key::enter}, {SDLK_KP_ENTER, Key::keypad_enter},
        {SDLK_y, Key::y},           {SDLK_n, Key::n},          {SDLK_LEFT, Key::other},
    };
    for (const auto& [code, key] : table) key_down(code);
    quit();
    auto events = platform::take_events();
    ASSERT_EQ(events.size(), table.size() + 1);
    for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(press(events[i]).key, table[i].second) << i;
    EXPECT_EQ(press(events[1]).name, "return");
    EXPECT_NE(press(events[2]).name, "return");
    EXPECT_EQ(press(events[5]).name, "left");
    EXPECT_TRUE(std::holds_alternative<QuitRequest>(events.back()));
}

// Without a display SDL falls back to a driver that shows nothing: unless the
// player asked for that driver, the game ends instead of running unseen.
TEST(Display, ADriverThatShowsNothingIsRefusedUnlessThePlayerAskedForIt) {
    struct Case {
        const char* requested;
        const char* chosen;
        bool refused;
    };
    const Case table[] = {
        {nullptr, "x11", false},           {nullptr, "wayland", false}, {nullptr, "offscreen", true},
        {nullptr, "dummy", true},          {"", "offscreen", true},     {"dummy", "dummy", false},
        {"offscreen", "offscreen", false}, {nullptr, nullptr, false},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(std::string(c.requested ? c.requested : "(unset)") + " -> " + (c.chosen ? c.chosen : "(none)"));
        const auto problem = platform::no_display_problem(c.requested, c.chosen);
        EXPECT_EQ(problem.has_value(), c.refused);
        if (problem) {
            EXPECT_NE(problem->find("no display could be opened"), std::string::npos) << *problem;
        }
    }
}

// A resize or an uncovered window asks for the frame again; focus and the like do not.
TEST_F(EventsTest, ResizeAndExposeAreWindowChanges) {
    for (const auto what : {SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_FOCUS_GAINED}) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(what);
        SDL_PushEvent(&e);
    }
    const auto events = platform::take_events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<WindowChanged>(events[0]));
    EXPECT_TRUE(std::holds_alternative<WindowChanged>(events[1]));
    EXPECT_TRUE(std::holds_alternative<OtherEvent>(events[2]));
}

TEST(Utf8, RoundTripsAnyScript) {
    const std::u32string text = U"a\u00e9\u0967\U0001F410";
    EXPECT_EQ(platform::u32_to_utf8(text), "a\xC3\xA9\xE0\xA5\xA7\xF0\x9F\x90\x90");
    EXPECT_EQ(platform::utf8_to_u32(platform::u32_to_utf8(text)), text);
}

TEST(Seams, ScopedSeamsReplaceAndRestore) {
    platform::WallClock* real = &platform::wall_clock();
    {
        brimvale::testing::FakePlatform fake;
        fake.clock.seconds = 42;
        EXPECT_EQ(platform::wall_clock().now_seconds(), 42);
        EXPECT_EQ(&platform::sound(), &fake.sound);
    }
    EXPECT_EQ(&platform::wall_clock(), real);
}

TEST(Paths, ExecutableDirectoryIsAbsolute) {
    const auto dir = platform::executable_dir();
    EXPECT_TRUE(dir.is_absolute());
    EXPECT_TRUE(std::filesystem::exists(dir / ("test_platform" BRIMVALE_EXECUTABLE_SUFFIX)));
}

// Where OpenGL or Direct3D is drawn by the processor, SDL's software renderer
// takes over, unless the player chose a renderer; with a GPU, or where no
// device is named, nothing changes.
TEST(Display, SoftwareRendererWhereTheDeviceIsTheProcessor) {
    using platform::RendererChoice;
    struct Case {
        const char* renderer;
        const char* device;
        bool player_chose;
        RendererChoice choice;
    };
    const std::vector<Case> table{
        {"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", false, RendererChoice::software},
        {"opengles2", "softpipe", false, RendererChoice::software},
        {"opengl", "Mesa X11 swrast", false, RendererChoice::software},
        {"opengl", "Software Rasterizer", false, RendererChoice::software},
        {"opengl", "zink (LLVMPIPE (LLVM 15.0.6, 256 bits))", false, RendererChoice::software},
        {"direct3d11", "Microsoft Basic Render Driver (PCI 1414:008c)", false, RendererChoice::software},
        {"direct3d", "Microsoft Basic Display Adapter (PCI 1414:008d)", false, RendererChoice::software},
        {"direct3d", "Microsoft Hyper-V Video (PCI 1414:5353)", false, RendererChoice::software},
        {"direct3d", "NVIDIA GeForce GTX 470 (PCI 10de:06cd), under wine over llvmpipe (LLVM 15.0.6, 256 bits)", false,
         RendererChoice::software},
        {"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", true, RendererChoice::keep},
        {"direct3d11", "Microsoft Basic Render Driver (PCI 1414:008c)", true, RendererChoice::keep},
        {"opengl", "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false, RendererChoice::keep},
        {"opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false, RendererChoice::keep},
        {"opengl", "NVIDIA GeForce GTX 1060/PCIe/SSE2", false, RendererChoice::keep},
        {"direct3d", "NVIDIA GeForce GTX 1060 (PCI 10de:1c03)", false, RendererChoice::keep},
        {"direct3d11", "Intel(R) UHD Graphics 620 (PCI 8086:5917)", false, RendererChoice::keep},
        {"direct3d", "AMD Radeon RX 6600 (PCI 1002:73ff), under wine over AMD Radeon RX 6600 (radeonsi, navi23)", false,
         RendererChoice::keep},
        {"opengl", "", false, RendererChoice::keep},
        {"software", "", false, RendererChoice::keep},
    };
    for (const Case& c : table)
        EXPECT_EQ(platform::choose_renderer(c.renderer, c.device, c.player_chose), c.choice) << c.device;
}

// No sound device: the video, timer and event subsystems still start, so the
// window is sized for the desktop and its events arrive.
TEST(Libraries, ASoundDeviceThatFailsLeavesTheOtherSubsystemsUp) {
    const std::string audio_driver = SDL_getenv("SDL_AUDIODRIVER") ? SDL_getenv("SDL_AUDIODRIVER") : "";
    SDL_setenv("SDL_AUDIODRIVER", "nonexistent", 1);
    {
        platform::Libraries libraries;
        EXPECT_FALSE(libraries.sound_available());
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS),
                  Uint32{SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS});
        SDL_Rect usable;
        EXPECT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    }
    SDL_setenv("SDL_AUDIODRIVER", audio_driver.c_str(), 1);
}

}  // namespace

namespace {

// The real mixer, on SDL's dummy audio driver: it plays in real time, so the
// lines below are still playing when the test looks.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(libraries.sound_available()); }
    platform::Libraries libraries;
};

TEST_F(MixerTest, ALineKeepsPlayingWhenEveryCopyIsGone) {
    platform::sound().play(platform::sound().load("sounds/SO_CLOSE.wav"));
    EXPECT_TRUE(platform::sound().busy());
}

TEST_F(MixerTest, MoreChannelsOpenWhenAllAreBusyAndOnlyThen) {
    const platform::Sound line = platform::sound().load("sounds/SO_CLOSE.wav");
    const int channels = Mix_AllocateChannels(-1);
    for (int i = 0; i <= channels; ++i) platform::sound().play(line);
    EXPECT_EQ(Mix_Playing(-1), channels + 1);

    // A line the mixer refuses to play (it holds no samples) opens no channels.
    const auto empty_wav = std::filesystem::temp_directory_path() / "brimvale-empty.wav";
    {
        const unsigned char header[44] = {'R', 'I', 'F', 'F', 36, 0, 0,   0,   'W', 'A',  'V',  'E', 'f', 'm',  't',
                                          ' ', 16,  0,   0,   0,  1, 0,   1,   0,   0x22, 0x56, 0,   0,   0x44, 0xAC,
                                          0,   0,   2,   0,   16, 0, 'd', 'a', 't', 'a',  0,    0,   0,   0};
        std::FILE* file = std::fopen(empty_wav.string().c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(header, 1, sizeof header, file);
        std::fclose(file);
    }
    const int before = Mix_AllocateChannels(-1);
    for (int i = 0; i < 3; ++i) platform::sound().play(platform::sound().load(empty_wav.string()));
    EXPECT_EQ(Mix_AllocateChannels(-1), before);
    std::filesystem::remove(empty_wav);
}

// Subtitles last as long as their line, whether it is heard or not: the mixer
// (which converts the line to the device's rate) and the silent player agree on
// how long a line lasts, and both note each line they start.
TEST_F(MixerTest, MixerAndSilentPlayerKnowHowLongALineLastsAndNoteItsStart) {
    const std::uint32_t from_file = platform::silent_player().load("sounds/SO_CLOSE.wav").duration_ms();
    EXPECT_NEAR(from_file, 1900, 1);  // 1.9 s of samples at 22050 Hz
    for (platform::SoundPlayer* player : {&platform::sound(), &platform::silent_player()}) {
        const platform::Sound line = player->load("sounds/SO_CLOSE.wav");
        EXPECT_NEAR(line.duration_ms(), from_file, 1);
        const auto before = player->latest_start().number;
        player->play(line);
        player->play(line);
        EXPECT_EQ(player->latest_start().path, "sounds/SO_CLOSE.wav");
        EXPECT_EQ(player->latest_start().duration_ms, line.duration_ms());
        EXPECT_EQ(player->latest_start().number, before + 2);
    }
}

TEST_F(MixerTest, AMissingLineNamesItsFile) {
    try {
        platform::sound().load("sounds/NO_SUCH_LINE.wav");
        FAIL();
    } catch (const FatalError& e) {
        // Named as the system names files: with backslashes on Windows.
        const std::string name = platform::utf8_of(std::filesystem::path("sounds/NO_SUCH_LINE.wav").make_preferred());
        EXPECT_NE(std::string(e.what()).find(name), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("does not exist"), std::string::npos) << e.what();
    }
}

}  // namespace

namespace {

// The frame limiter on a fake performance counter of a million counts a second:
// each frame's work takes the given microseconds, and the test reads when each
// wait() returned. A frame at 60 per second lasts 16,666.67 microseconds.
class FrameLimiterTest : public ::testing::Test {
protected:
    std::vector<std::uint64_t> run(const std::vector<std::uint64_t>& work) {
        std::vector<std::uint64_t> returned;
        const std::uint64_t start = fake.counter.counts;
        for (const std::uint64_t us : work) {
            limiter.wait(60);
            returned.push_back(fake.counter.counts - start);
            fake.counter.counts += us;
        }
        return returned;
    }
    brimvale::testing::FakePlatform fake;
    platform::FrameLimiter limiter;
};

TEST_F(FrameLimiterTest, FramesFallOnExactSixtiethsOfASecond) {
    const auto returned = run(std::vector<std::uint64_t>(601, 3'000));
    for (std::size_t k = 0; k < returned.size(); ++k) ASSERT_EQ(returned[k], k * 1'000'000 / 60) << k;
    EXPECT_EQ(returned[60], 1'000'000u);
    EXPECT_EQ(returned[600], 10'000'000u);
}

TEST_F(FrameLimiterTest, AFrameLateByLessThanAFrameGoesAtOnceAndTheScheduleStands) {
    const auto returned = run({3'000, 3'000, 22'000, 3'000, 3'000});
    EXPECT_EQ(returned, (std::vector<std::uint64_t>{0, 16'666, 33'333, 55'333, 66'666}));
}

TEST_F(FrameLimiterTest, AStallRestartsTheScheduleInsteadOfRushing) {
    const auto returned = run({3'000, 3'000, 100'000, 3'000, 3'000});
    EXPECT_EQ(returned, (std::vector<std::uint64_t>{0, 16'666, 33'333, 133'333, 149'999}));
}

TEST_F(FrameLimiterTest, WorkLongerThanAFrameNeverWaits) {
    const auto returned = run({20'000, 20'000, 20'000, 20'000});
    EXPECT_EQ(returned, (std::vector<std::uint64_t>{0, 20'000, 40'000, 60'000}));
}

// A browser calls the loop back once per display refresh, a little early or
// late each time; due() must still give exactly 60 frames a second on any
// display at least that fast, and every refresh's frame on a slower one.
TEST_F(FrameLimiterTest, DueKeepsTheScheduleAtAnyDisplayRate) {
    struct Case {
        double refresh_hz;
        std::uint64_t frames_in_ten_seconds;
    };
    for (const Case c : {Case{60, 600}, Case{59.94, 599}, Case{75, 600}, Case{120, 600}, Case{144, 600}, Case{240, 600},
                         Case{50, 500}, Case{30, 300}}) {
        platform::FrameLimiter browser_limiter;
        const std::uint64_t start = fake.counter.counts;
        std::uint64_t frames = 0, last = 0;
        for (int i = 0;; ++i) {
            // A refresh early or late by up to half a millisecond, never in step with the schedule.
            const auto jitter = static_cast<std::int64_t>((i * 7919) % 1001) - 500;
            const auto at =
                static_cast<std::uint64_t>(1'000 + static_cast<std::int64_t>(i * 1e6 / c.refresh_hz) + jitter);
            if (at >= 10'000'000) break;
            fake.counter.counts = start + at;
            if (!browser_limiter.due(60)) continue;
            // A frame never comes much sooner than its deadline after the one before.
            if (frames > 0) {
                EXPECT_GE(at - last, 11'000u) << c.refresh_hz << " Hz, frame " << frames;
            }
            last = at;
            ++frames;
        }
        EXPECT_NEAR(static_cast<double>(frames), static_cast<double>(c.frames_in_ten_seconds), 1)
            << c.refresh_hz << " Hz";
    }
}

}  // namespace
