// The game's play states and their keys. Game owns everything that lives for
// the whole run: the window, the level, the herds, the input field, the
// subtitles and the scene that draws them. frame() is one pass of the loop, so
// tests can drive it with scripted events and read the drawn frame's pixels.
#pragma once

#include "counting_objects.h"
#include "level.h"
#include "platform.h"
#include "scene.h"
#include "sdl_handles.h"
#include "settings.h"
#include "subtitles.h"
#include "text_input_field.h"
#include "types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brimvale {

// What a frame is about, chosen once at its start from the flags and the level.
enum class PlayState { won, picture_question, stopped, running };

// How the run starts, as the player chose: full screen or a window, and
// subtitles on or off (when not given: on exactly when there is no sound).
struct StartChoices {
    bool full_screen = false;
    std::optional<bool> subtitles;
};

class Game {
public:
    // Called with the frame each time it is shown in the window.
    using PresentHook = std::function<void(SDL_Surface*)>;
    // Called when the player has switched full screen or subtitles, with the new state.
    using ChoiceHook = std::function<void(Setting, bool)>;

    // Start-up: opens the window, loads the fonts and the scene's pictures and
    // shows the bare green field while loading. Throws FatalError when a data
    // file cannot be opened, and with status 1 (and no message) when
    // `fonts_available` is false, right after the window has opened. Without
    // sound (`sound_available` false) the subtitles are on from the start,
    // unless `choices` says otherwise. The window icon is the one picture the
    // game does without: a line on standard error names it.
    explicit Game(bool fonts_available, PresentHook on_present = {}, bool sound_available = true,
                  StartChoices choices = {});

    // One frame after the limiter has waited: handles `events`, moves the
    // goats, draws every layer and presents. Gives false for a frame that was
    // skipped (nothing drawn); such a frame still shows the last frame again
    // when the window changed. The frame that carries the system's request to
    // end the game clears going() at once and is skipped too.
    bool frame(const std::vector<Event>& events);

    // From now on, `hook` hears of every switch the player makes.
    void on_choice(ChoiceHook hook) { on_choice_ = std::move(hook); }

    static constexpr int fps = 60;
    static constexpr const char* question = "How many goats are there?";

    // ---- What the run, the tests and the benchmarks look at ----
    PlayState play_state() const;
    // False once the player or the system has ended the game.
    bool going() const { return going_; }
    // The frame as last drawn.
    SDL_Surface* screen() const { return screen_.get(); }
    bool full_screen() const { return display_->full_screen(); }
    bool subtitles_on() const { return subtitles_.on(); }
    const GoatLevel& level() const { return *level_; }
    const SpriteGroup& herd() const { return *herd_; }
    // The benchmarks fill the herd to the size they measure.
    SpriteGroup& herd() { return *herd_; }
    // The one goat that may drop dead.
    const SpriteGroup& dying_goat() const { return *dying_goat_; }
    std::u32string typed_answer() const { return field_->value(); }
    // The countdown as last read in a running frame.
    int countdown() const { return countdown_; }
    // Frames the red X has been shown this turn.
    int overlay_frames() const { return overlay_frames_; }
    bool shows_picture() const { return show_picture_; }
    // The run's goat picture, one of the scene's two.
    SDL_Surface* goat_picture() const { return goat_; }
    Scene& scene() { return *scene_; }
    const Scene& scene() const { return *scene_; }

private:
    void present();
    void set_window_icon();
    void toggle_full_screen(std::size_t times);
    void toggle_subtitles();
    void handle_events(PlayState state);
    void submit();
    void reset_turn();
    void answer_picture_question(bool take_picture);
    void update_sprites(PlayState state);
    // The steps of a frame after its events, in this order; what_shows() only reads.
    bool input_field_drawn() const;
    void feed_input_field();
    void count_error_overlay_frame();
    void follow_subtitles(std::uint32_t now);
    SceneContent what_shows(std::uint32_t now) const;

    PresentHook on_present_;
    ChoiceHook on_choice_;
    std::unique_ptr<platform::Display> display_;
    SurfacePtr screen_;
    std::unique_ptr<Scene> scene_;
    SDL_Surface* goat_ = nullptr;  // the run's goat picture: the scene's female or male goat
    bool going_ = true;
    std::vector<Event> events_;

    // The play objects.
    std::unique_ptr<GoatLevel> level_;
    std::unique_ptr<SpriteGroup> herd_;
    std::unique_ptr<SpriteGroup> dying_goat_;
    std::shared_ptr<TextInputManager> answer_;
    std::unique_ptr<TextInputVisualizer> field_;
    int countdown_ = 0;
    int overlay_frames_ = 0;
    bool error_overlay_on_ = false;  // this frame shows the red X
    bool show_picture_ = false;
    SubtitleTrack subtitles_;  // F1 switches them on and off
};

}  // namespace brimvale
