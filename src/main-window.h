// The game shell: start-up, the frame loop, the scene, the play states with
// their keys, and the prompts, countdown and error overlay. Game owns
// everything that lives for the whole run; frame() is one pass of the loop, so
// tests can drive it with scripted events and read the drawn frame's pixels.
#pragma once

#include "counting_objects.h"
#include "level.h"
#include "platform.h"
#include "sdl_handles.h"
#include "settings.h"
#include "subtitles.h"
#include "text_input.h"
#include "text_line.h"
#include "types.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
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
    // end the game clears `going` at once and is skipped too.
    bool frame(const std::vector<Event>& events);

    static constexpr int fps = 60;
    static constexpr Colour background_colour{102, 204, 10};
    static constexpr Position tree_pos{200, 200};
    static constexpr Position goat_dest{300, 200};
    static constexpr const char* question = "How many goats are there?";

    PresentHook on_present;
    ChoiceHook on_choice;
    std::unique_ptr<platform::Display> display;
    SurfacePtr screen;
    FontPtr font;   // size 48: title, prompts, question, countdown, input field
    FontPtr font2;  // size 20: the corner label
    SurfacePtr vertical_fence;
    SurfacePtr horizontal_fence;
    SurfacePtr tree;
    SurfacePtr errorScreen;
    SurfacePtr banner;
    SurfacePtr female_goat;
    SurfacePtr male_goat;
    SDL_Surface* goat = nullptr;  // the run's goat picture: female_goat or male_goat
    bool going = true;
    std::vector<Event> events;

    // The play objects.
    std::unique_ptr<GoatLevel> currentLevel;
    std::unique_ptr<SpriteGroup> allobjects;         // the herd
    std::unique_ptr<SpriteGroup> dyingSheepObjects;  // the one goat that may drop dead
    std::shared_ptr<TextInputManager> manager;
    std::unique_ptr<TextInputVisualizer> textinput;
    int timer = 0;             // the countdown as last read in a running frame
    int errorScreenTimer = 0;  // frames the error overlay has been shown this turn
    bool show_picture = false;
    SubtitleTrack subtitles;  // F1 switches them on and off
    std::unique_ptr<SubtitleView> subtitle_view;

    PlayState play_state() const;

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
    void draw_layers();
    void draw_background();
    void draw_fence();
    void draw_text_layer();
    void draw_input_field();
    void draw_error_overlay();
    void draw_countdown();
    void draw_banner_and_labels();
    void draw_subtitle();

    // The texts' renderings, kept until their text changes.
    TextLine prompt_line;  // the prompt or the question
    TextLine countdown_line;
    TextLine title_line;
    TextLine label_line;
};

// The whole program, from the command line and the start-up warnings to
// shutdown: gives the exit status. `arguments` leaves out the program's name.
int run(std::span<const char* const> arguments);

}  // namespace brimvale
