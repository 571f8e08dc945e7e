#include "main-window.h"

#include "platform/page.h"
#include "reaction.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdio>

namespace brimvale {

namespace {

SurfacePtr make_frame_surface() {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, screen_width, screen_height, 32, platform::display_format()));
    if (!surface) throw FatalError(std::string("cannot create the frame: ") + SDL_GetError());
    return surface;
}

bool is_key(const Event& event, Key key) {
    const auto* press = std::get_if<KeyPress>(&event);
    return press != nullptr && press->key == key;
}

// F11, or Alt with either Enter, switches between window and full screen in
// every play state. The press is taken out of the frame's events, so it never
// types into the answer and Alt+Enter never answers or starts the next turn.
bool toggles_full_screen(const Event& event) {
    const auto* press = std::get_if<KeyPress>(&event);
    if (press == nullptr) return false;
    return press->key == Key::f11 || (press->alt && (press->key == Key::enter || press->key == Key::keypad_enter));
}

bool is_window_change(const Event& event) { return std::holds_alternative<WindowChanged>(event); }

platform::PageMoment page_moment(PlayState state) {
    switch (state) {
    case PlayState::won: return platform::PageMoment::won;
    case PlayState::picture_question: return platform::PageMoment::picture_question;
    case PlayState::stopped: return platform::PageMoment::turn_stopped;
    case PlayState::running: break;
    }
    return platform::PageMoment::turn_running;
}

}  // namespace

Game::Game(bool fonts_available, PresentHook hook, bool sound_available, StartChoices choices)
    : on_present_(std::move(hook)), subtitles_(choices.subtitles.value_or(!sound_available), platform::sound()) {
    display_ = std::make_unique<platform::Display>(screen_width, screen_height, "Brimvale", choices.full_screen);
    screen_ = make_frame_surface();
    level_ = std::make_unique<GoatLevel>(question, 1);

    // Without the font library there is nothing to show the player: the
    // window has opened, and the program ends with status 1.
    if (!fonts_available) throw FatalError("", 1);
    SceneFonts fonts = open_scene_fonts();

    // The player sees the plain green field while the pictures load.
    draw_background(screen_.get());
    present();
    // The font file is checked for ink once, while the player already has the
    // green field to look at.
    check_scene_fonts(fonts, question);

    scene_ = std::make_unique<Scene>(std::move(fonts), load_scene_pictures());
    set_window_icon();
    const ScenePictures& pictures = scene_->pictures();
    goat_ = platform::random().uniform(0, 1) == 0 ? pictures.female_goat.get() : pictures.male_goat.get();

    herd_ = std::make_unique<SpriteGroup>(generateHerd(level_->get_amount_of_objects() - 1));
    dying_goat_ = std::make_unique<SpriteGroup>(generateHerd(1));
    answer_ = std::make_shared<TextInputManager>(std::u32string{}, at_most_15_characters);
    field_ = std::make_unique<TextInputVisualizer>(answer_, scene_->large_font());
    // The countdown waits for the first frame (frame()).
}

PlayState Game::play_state() const {
    if (win) return PlayState::won;
    if (level_->is_stopped()) return ask_picture_question ? PlayState::picture_question : PlayState::stopped;
    return PlayState::running;
}

bool Game::frame(const std::vector<Event>& frame_events) {
    events_ = frame_events;
    const auto toggles = std::erase_if(events_, toggles_full_screen);
    toggle_full_screen(toggles);
    // The system's request to end the game is obeyed at once, also in the frames
    // that wait for a voice line and lose every key and the close button.
    const auto terminates = [](const Event& e) { return std::holds_alternative<TerminateRequest>(e); };
    if (std::any_of(events_.begin(), events_.end(), terminates)) {
        going_ = false;
        return false;
    }
    const PlayState state = play_state();
    // The won and picture-question states let their voice line finish: the
    // whole frame is skipped and its keys are lost, Escape included.
    const bool waits_for_sound = state == PlayState::won || state == PlayState::picture_question;
    if (waits_for_sound && platform::sound().busy()) {
        // A window that has just changed its mode or size, or was uncovered,
        // holds leftovers until something is shown: the last frame, again.
        if (toggles > 0 || std::any_of(events_.begin(), events_.end(), is_window_change)) present();
        return false;
    }
    handle_events(state);
    update_sprites(state);
    feed_input_field();
    count_error_overlay_frame();
    const std::uint32_t now = platform::ticks().now_ms();
    follow_subtitles(now);
    SceneContent content = what_shows(now);
    // A web page shows the words itself, large enough to read on a phone,
    // and its own way on from a won game; on the desktop the frame shows them.
    if (platform::show_around_frame({content.subtitle, page_moment(play_state()), platform::sound().busy()}))
        content.subtitle = {};
    scene_->draw(screen_.get(), content);
    present();
    // The first turn's countdown starts once its first frame, showing the
    // whole count, has been shown: however long the window took to show it
    // (a slow machine, a first draw in software), no second of the turn went
    // by on a window the player could not see.
    if (!level_->is_started()) level_->start();
    return true;
}

void Game::present() {
    display_->present(screen_.get());
    if (on_present_) on_present_(screen_.get());
}

void Game::set_window_icon() {
    try {
        display_->set_icon(load_image("icon.png", top_left_pixel, 1).image.get());
    } catch (const FatalError& error) {
        std::fprintf(stderr, "%s; the window goes without an icon\n", error.what());
    }
}

void Game::toggle_full_screen(std::size_t times) {
    if (times == 0) return;
    for (std::size_t i = 0; i < times; ++i) display_->toggle_full_screen();
    if (on_choice_) on_choice_(Setting::full_screen, display_->full_screen());
}

void Game::toggle_subtitles() {
    subtitles_.toggle();
    if (on_choice_) on_choice_(Setting::subtitles, subtitles_.on());
}

// Every event is handled under the state chosen at the frame's start, even
// after an earlier event of the same frame has ended or started a turn.
void Game::handle_events(PlayState state) {
    if (state == PlayState::running) countdown_ = level_->check_time_left();
    for (const Event& event : events_) {
        if (std::holds_alternative<QuitRequest>(event) || is_key(event, Key::escape)) {
            going_ = false;
            continue;
        }
        if (is_key(event, Key::f1)) {
            toggle_subtitles();
            continue;
        }
        switch (state) {
        case PlayState::won: break;
        case PlayState::picture_question:
            if (is_key(event, Key::y)) answer_picture_question(true);
            if (is_key(event, Key::n)) answer_picture_question(false);
            break;
        case PlayState::stopped:
            if (is_key(event, Key::enter)) reset_turn();
            break;
        case PlayState::running:
            // Other keys reach the input field when it is drawn.
            if (is_key(event, Key::enter)) submit();
            break;
        }
    }
}

// The answer is the field's text as the previous frame left it: this frame's
// keys reach the field only when it is drawn, which it no longer is.
void Game::submit() {
    SpriteGroup& herd = level_->register_answer(field_->value(), *herd_);
    assert(&herd == herd_.get());
    (void)herd;
    field_->set_value(U"");
}

void Game::reset_turn() {
    level_->reset();
    herd_ = std::make_unique<SpriteGroup>(generateHerd(level_->get_amount_of_objects() - 1));
    dying_goat_ = std::make_unique<SpriteGroup>(generateHerd(1));
    field_->set_value(U"");
    overlay_frames_ = 0;
    show_picture_ = false;
    deadSheep = false;
}

// Either way a goat turns up at the tree; only yes shows the picture.
void Game::answer_picture_question(bool take_picture) {
    herd_->add(std::make_shared<CountingObject>(tree_pos));
    platform::play_file(take_picture ? "sounds/YES_PICTURE.wav" : "sounds/NO_PICTURE.wav");
    ask_picture_question = false;
    if (take_picture) show_picture_ = true;
}

void Game::update_sprites(PlayState state) {
    if (state == PlayState::won) {
        herd_->update(true);
        dying_goat_->update(true);
        return;
    }
    // While the picture question waits, and once the game is won, no goat walks.
    if (ask_picture_question || win) return;
    herd_->update();
    dying_goat_->update(level_->is_stopped() && deadSheep);
}

// The field is drawn, and takes the frame's keys, only while the turn runs
// and the game is not won.
bool Game::input_field_drawn() const { return !level_->is_stopped() && !win; }

// The keys typed in a frame in which the field is not drawn are lost to it.
void Game::feed_input_field() {
    if (input_field_drawn()) field_->update(events_);
}

// The red X shows for the first 181 drawn frames of a stopped turn (counter
// values 0 to 180), unless the picture question or the picture or the win
// has the stage.
void Game::count_error_overlay_frame() {
    error_overlay_on_ = level_->is_stopped() && !ask_picture_question && !show_picture_ && !win &&
                        overlay_frames_ <= 3 * fps;
    if (error_overlay_on_) ++overlay_frames_;
}

// A line started by this frame's keys shows from this frame on.
void Game::follow_subtitles(std::uint32_t now) { subtitles_.follow(platform::sound(), now); }

// What the frame shows, read from the level, the flags and the steps above as
// this frame's events left them.
SceneContent Game::what_shows(std::uint32_t now) const {
    SceneContent content;
    content.herd = herd_.get();
    content.dying_goat = dying_goat_.get();
    if (show_picture_) content.picture = goat_;
    if (!win) {
        const bool stopped = level_->is_stopped();
        content.prompt = stopped && !ask_picture_question ? Prompt::reset
                         : ask_picture_question           ? Prompt::picture_question
                                                          : Prompt::question;
        content.question = level_->get_question();
    }
    // The field's image is made when first asked for after its text or cursor changed.
    if (input_field_drawn()) content.input_field = field_->surface();
    content.error_overlay = error_overlay_on_;
    content.countdown = countdown_;
    // From the fifth correct answer on, the countdown hints at how to win.
    content.binary_countdown = level_->number_correct > 4;
    content.subtitle = subtitles_.text(now);
    return content;
}

}  // namespace brimvale
