#include "main-window.h"

#include "command_line.h"
#include "reaction.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <iostream>

namespace brimvale {

namespace {

constexpr const char* font_file = "assets/Minecraft.ttf";
constexpr Colour black{0, 0, 0};
constexpr Colour prompt_colour{10, 10, 10};
constexpr Colour warning_red{255, 0, 0};
// The input field shows at most this much of its image, below the question.
constexpr int field_width = 300;
constexpr int field_height = 100;

enum class Anchor { left, centre };

SurfacePtr make_frame_surface() {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, screen_width, screen_height, 32, platform::display_format()));
    if (!surface) throw FatalError(std::string("cannot create the frame: ") + SDL_GetError());
    return surface;
}

FontPtr open_font(int size) { return platform::load_font(font_file, size); }

SurfacePtr picture(const std::string& name, const ColourKey& key, double scale) {
    return load_image(name, key, scale).image;
}

void blit(SDL_Surface* image, SDL_Surface* target, Position at) {
    SDL_Rect dest{to_pixel(at.x), to_pixel(at.y), 0, 0};
    SDL_BlitSurface(image, nullptr, target, &dest);
}

// One line of antialiased text on a transparent background, placed by its
// left edge or its horizontal centre, and its top. `line` keeps the rendering
// for the next frames.
void draw_text(SDL_Surface* target, TextLine& line, TTF_Font* font, const std::string& text, Colour colour, Position at,
               Anchor anchor) {
    SDL_Surface* rendered = line.render(font, text, colour);
    if (!rendered) return;
    const double left = anchor == Anchor::centre ? at.x - rendered->w / 2.0 : at.x;
    blit(rendered, target, {left, at.y});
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

// The countdown's text: decimal, or from the fifth correct answer on the
// seconds' binary digits, which is the player's hint for winning.
std::string countdown_text(int value, bool binary) {
    if (!binary) return std::to_string(value);
    if (value == 0) return "0";
    std::string digits;
    for (unsigned rest = static_cast<unsigned>(value < 0 ? -value : value); rest != 0; rest /= 2)
        digits.insert(digits.begin(), static_cast<char>('0' + rest % 2));
    return value < 0 ? "-" + digits : digits;
}

}  // namespace

Game::Game(bool fonts_available, PresentHook hook, bool sound_available, StartChoices choices)
    : on_present(std::move(hook)), subtitles(choices.subtitles.value_or(!sound_available), platform::sound()) {
    display = std::make_unique<platform::Display>(screen_width, screen_height, "Brimvale", choices.full_screen);
    screen = make_frame_surface();
    currentLevel = std::make_unique<GoatLevel>(question, 1);

    // Without the font library there is nothing to show the player: the
    // window has opened, and the program ends with status 1.
    if (!fonts_available) throw FatalError("", 1);
    font = open_font(48);
    font2 = open_font(20);
    subtitle_view = std::make_unique<SubtitleView>(font_file);

    // The player sees the plain green field while the pictures load.
    draw_background();
    present();
    // The font file is checked for ink once, through the smaller font, while
    // the player already has the green field to look at.
    check_font_draws(font2.get(), std::string("0123456789") + question, platform::full_path(font_file));

    vertical_fence = picture("vertical_fence.png", top_left_pixel, 2);
    horizontal_fence = picture("horizontal_fence.png", top_left_pixel, 2);
    tree = picture("tree.png", top_left_pixel, 0.5);
    errorScreen = picture("x.png", top_left_pixel, 8);
    banner = picture("banner.png", Colour{0, 0, 0}, 1);
    female_goat = picture("dall-schaf-white-f.png", top_left_pixel, 4);
    male_goat = picture("dall-schaf-white-m.png", top_left_pixel, 4);
    set_window_icon();
    goat = platform::random().uniform(0, 1) == 0 ? female_goat.get() : male_goat.get();

    allobjects = std::make_unique<SpriteGroup>(generateHerd(currentLevel->get_amount_of_objects() - 1));
    dyingSheepObjects = std::make_unique<SpriteGroup>(generateHerd(1));
    manager = std::make_shared<TextInputManager>(std::u32string{}, at_most_15_characters);
    textinput = std::make_unique<TextInputVisualizer>(manager, font.get());
    // The countdown starts only now that everything has loaded.
    currentLevel->start();
}

PlayState Game::play_state() const {
    if (win) return PlayState::won;
    if (currentLevel->is_stopped()) return ask_picture_question ? PlayState::picture_question : PlayState::stopped;
    return PlayState::running;
}

bool Game::frame(const std::vector<Event>& frame_events) {
    events = frame_events;
    const auto toggles = std::erase_if(events, toggles_full_screen);
    toggle_full_screen(toggles);
    // The system's request to end the game is obeyed at once, also in the frames
    // that wait for a voice line and lose every key and the close button.
    const auto terminates = [](const Event& e) { return std::holds_alternative<TerminateRequest>(e); };
    if (std::any_of(events.begin(), events.end(), terminates)) {
        going = false;
        return false;
    }
    const PlayState state = play_state();
    // The won and picture-question states let their voice line finish: the
    // whole frame is skipped and its keys are lost, Escape included.
    const bool waits_for_sound = state == PlayState::won || state == PlayState::picture_question;
    if (waits_for_sound && platform::sound().busy()) {
        // A window that has just changed its mode or size, or was uncovered,
        // holds leftovers until something is shown: the last frame, again.
        if (toggles > 0 || std::any_of(events.begin(), events.end(), is_window_change)) present();
        return false;
    }
    handle_events(state);
    update_sprites(state);
    draw_layers();
    present();
    return true;
}

void Game::present() {
    display->present(screen.get());
    if (on_present) on_present(screen.get());
}

void Game::set_window_icon() {
    try {
        display->set_icon(picture("icon.png", top_left_pixel, 1).get());
    } catch (const FatalError& error) {
        std::cerr << error.what() << "; the window goes without an icon" << std::endl;
    }
}

void Game::toggle_full_screen(std::size_t times) {
    if (times == 0) return;
    for (std::size_t i = 0; i < times; ++i) display->toggle_full_screen();
    if (on_choice) on_choice(Setting::full_screen, display->full_screen());
}

void Game::toggle_subtitles() {
    subtitles.toggle();
    if (on_choice) on_choice(Setting::subtitles, subtitles.on());
}

// Every event is handled under the state chosen at the frame's start, even
// after an earlier event of the same frame has ended or started a turn.
void Game::handle_events(PlayState state) {
    if (state == PlayState::running) timer = currentLevel->check_time_left();
    for (const Event& event : events) {
        if (std::holds_alternative<QuitRequest>(event) || is_key(event, Key::escape)) {
            going = false;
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
    SpriteGroup& herd = currentLevel->register_answer(textinput->value(), *allobjects);
    assert(&herd == allobjects.get());
    (void)herd;
    textinput->set_value(U"");
}

void Game::reset_turn() {
    currentLevel->reset();
    allobjects = std::make_unique<SpriteGroup>(generateHerd(currentLevel->get_amount_of_objects() - 1));
    dyingSheepObjects = std::make_unique<SpriteGroup>(generateHerd(1));
    textinput->set_value(U"");
    errorScreenTimer = 0;
    show_picture = false;
    deadSheep = false;
}

// Either way a goat turns up at the tree; only yes shows the picture.
void Game::answer_picture_question(bool take_picture) {
    allobjects->add(std::make_shared<CountingObject>(tree_pos));
    platform::play_file(take_picture ? "sounds/YES_PICTURE.wav" : "sounds/NO_PICTURE.wav");
    ask_picture_question = false;
    if (take_picture) show_picture = true;
}

void Game::update_sprites(PlayState state) {
    if (state == PlayState::won) {
        allobjects->update(true);
        dyingSheepObjects->update(true);
        return;
    }
    // While the picture question waits, and once the game is won, no goat walks.
    if (ask_picture_question || win) return;
    allobjects->update();
    dyingSheepObjects->update(currentLevel->is_stopped() && deadSheep);
}

// Bottom to top. Each layer decides from the level and the flags as this
// frame's events left them.
void Game::draw_layers() {
    SDL_Surface* target = screen.get();
    draw_background();
    draw_fence();
    allobjects->draw(target);
    dyingSheepObjects->draw(target);
    blit(tree.get(), target, tree_pos);
    if (show_picture) blit(goat, target, goat_dest);
    draw_text_layer();
    draw_input_field();
    draw_error_overlay();
    draw_countdown();
    draw_banner_and_labels();
    draw_subtitle();
}

// The background covers the whole frame in one colour. Filling the frame gives
// the same pixels as copying a frame-sized picture of that colour, for less
// time and without a second frame-sized picture to make at start-up.
void Game::draw_background() {
    SDL_FillRect(screen.get(), nullptr,
                 SDL_MapRGB(screen->format, background_colour.r, background_colour.g, background_colour.b));
}

// Vertical tiles first, so that the horizontal rails lie on top at the corners.
// The left column stands inside the pen's left edge, the right one outside its
// right edge; the last vertical tile may reach below the pen, and horizontal
// tiles stand 5 pixels apart.
void Game::draw_fence() {
    SDL_Surface* target = screen.get();
    const double full_fence_height = rb_botleft.y - rb_topleft.y;
    const int small_fence_height = vertical_fence->h;
    const int number_of_small_vfences = static_cast<int>(std::ceil(full_fence_height / small_fence_height));
    for (int i = 0; i < number_of_small_vfences; ++i) {
        blit(vertical_fence.get(), target, {rb_topleft.x, rb_topleft.y + i * small_fence_height});
        blit(vertical_fence.get(), target, {rb_topright.x, rb_topleft.y + i * small_fence_height});
    }
    const double full_fence_width = rb_topright.x - rb_topleft.x;
    const int small_fence_width = horizontal_fence->w + 5;
    const int number_of_small_hfences = static_cast<int>(std::ceil(full_fence_width / small_fence_width));
    for (int i = 0; i < number_of_small_hfences; ++i) {
        blit(horizontal_fence.get(), target, {rb_topleft.x + i * small_fence_width, rb_topleft.y});
        blit(horizontal_fence.get(), target, {rb_topleft.x + i * small_fence_width, rb_botleft.y});
    }
}

void Game::draw_text_layer() {
    if (win) return;
    struct Line {
        std::string text;
        double top;
    };
    const double middle = screen_height / 2.0;
    const Line line = currentLevel->is_stopped() && !ask_picture_question ? Line{"Press enter to reset", middle}
                      : ask_picture_question ? Line{"Press 'y' to take a picture or 'n' if not.", middle}
                                             : Line{currentLevel->get_question(), screen_height - 100.0};
    draw_text(screen.get(), prompt_line, font.get(), line.text, prompt_colour, {screen_width / 2.0, line.top},
              Anchor::centre);
}

// The field takes the frame's keys only in frames in which it is drawn: while
// the turn runs and the game is not won. It starts 100 pixels left of the
// frame's centre, 50 below the question's top.
void Game::draw_input_field() {
    if (currentLevel->is_stopped() || win) return;
    textinput->update(events);
    SDL_Surface* field = textinput->surface();
    SDL_Rect part{0, 0, std::min(field->w, field_width), std::min(field->h, field_height)};
    SDL_Rect dest{screen_width / 2 - 100, screen_height - 100 + 50, 0, 0};
    SDL_BlitSurface(field, &part, screen.get(), &dest);
}

// The red X over the scene for the first 181 drawn frames of a stopped turn
// (counter values 0 to 180), unless the picture question or the picture or
// the win has the stage.
void Game::draw_error_overlay() {
    if (!currentLevel->is_stopped() || ask_picture_question || show_picture || win) return;
    if (errorScreenTimer > 3 * fps) return;
    blit(errorScreen.get(), screen.get(), {0, 0});
    ++errorScreenTimer;
}

// Above the pen's top-right corner; red in the last five seconds.
void Game::draw_countdown() {
    const Colour colour = timer <= 5 ? warning_red : black;
    const std::string text = countdown_text(timer, currentLevel->number_correct > 4);
    draw_text(screen.get(), countdown_line, font.get(), text, colour, {rb_topright.x, rb_topright.y - 50},
              Anchor::centre);
}

void Game::draw_banner_and_labels() {
    SDL_Surface* target = screen.get();
    // Centred as if the banner were 600 pixels wide, whatever its real width.
    const double banner_x = (screen_width - 600) / 2.0;
    blit(banner.get(), target, {banner_x, 0});
    draw_text(target, title_line, font.get(), "Orvandel", {0, 0, 0}, {banner_x + 30, 1}, Anchor::left);
    draw_text(target, label_line, font2.get(), "Vantorek", {0, 0, 0}, {screen_width - 95.0, screen_height - 20.0},
              Anchor::left);
}

// Below the pen, between its fence and the question, over every other layer.
// A line started by this frame's keys shows from this frame on.
void Game::draw_subtitle() {
    const std::uint32_t now = platform::ticks().now_ms();
    subtitles.follow(platform::sound(), now);
    const int fence_bottom = to_pixel(rb_botleft.y) + horizontal_fence->h;
    subtitle_view->draw(screen.get(), subtitles.text(now), prompt_colour, fence_bottom, screen_height - 100);
}

namespace {

// The messages of an error that ends the program, and its exit status.
int report(const FatalError& error) {
    if (!error.stdout_line.empty()) std::cout << error.stdout_line << std::endl;
    if (*error.what() != '\0') std::cerr << error.what() << std::endl;
    return error.status;
}

int report(const std::exception& error) {
    std::cerr << "brimvale: " << error.what() << std::endl;
    return 1;
}

// The run from the start-up warnings on: the libraries, the player's settings
// and the game, which the platform's frame loop then drives a frame at a time.
class GameRun final : public platform::FrameLoopBody {
public:
    explicit GameRun(const CommandLine& command) {
        if (!libraries_.fonts_available()) std::cout << "Warning, fonts disabled" << std::endl;
        if (!libraries_.sound_available()) std::cout << "Warning, sound disabled" << std::endl;
        settings_ = std::make_unique<SettingsFile>(std::cerr);
        const RunSettings chosen = settings_for_run(settings_->saved(), command.settings, libraries_.sound_available());
        game_ = std::make_unique<Game>(libraries_.fonts_available(), Game::PresentHook{}, libraries_.sound_available(),
                                       StartChoices{chosen.full_screen, chosen.subtitles});
        // What the player switches while playing is kept for the next runs,
        // also in a run that an option started otherwise.
        game_->on_choice = [this](Setting setting, bool value) { settings_->save(setting, value); };
    }

    bool frame() override {
        try {
            game_->frame(platform::take_events());
            return game_->going;
        } catch (const FatalError& error) {
            status_ = report(error);
        } catch (const std::exception& error) {
            status_ = report(error);
        }
        return false;
    }

    int exit_status() const override { return status_; }

private:
    platform::Libraries libraries_;
    std::unique_ptr<SettingsFile> settings_;
    std::unique_ptr<Game> game_;
    int status_ = 0;
};

}  // namespace

int run(std::span<const char* const> arguments) {
    platform::open_missing_standard_streams();
    // From the very start, so that a request to end the game that comes early
    // is answered like any other, and before SDL starts its threads.
    const platform::ProcessSignals signals;
    // A player who pipes the game's output into a program that ends first loses the output, not the game.
    platform::ignore_broken_pipes();
    const CommandLine command = parse_command_line(arguments);
    switch (command.action) {
    case CommandLine::Action::help: std::cout << usage(); return 0;
    case CommandLine::Action::version: std::cout << version_line() << std::endl; return 0;
    case CommandLine::Action::wrong: std::cerr << "brimvale: " << command.problem << "\n" << usage(); return 2;
    case CommandLine::Action::play: break;
    }
    std::unique_ptr<GameRun> game_run;
    try {
        game_run = std::make_unique<GameRun>(command);
    } catch (const FatalError& error) {
        return report(error);
    } catch (const std::exception& error) {
        return report(error);
    }
    return platform::run_frame_loop(std::move(game_run), Game::fps);
}

}  // namespace brimvale
