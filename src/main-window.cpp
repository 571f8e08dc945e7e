#include "main-window.h"

#include <SDL_ttf.h>

#include <cmath>
#include <iostream>

namespace brimvale {

namespace {

constexpr const char* font_file = "assets/Minecraft.ttf";

enum class Anchor { left, centre };

SurfacePtr make_frame_surface() {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, screen_width, screen_height, 32, platform::display_format()));
    if (!surface) throw FatalError(std::string("cannot create the frame: ") + SDL_GetError());
    return surface;
}

FontPtr open_font(int size) {
    FontPtr font(TTF_OpenFont(font_file, size));
    if (!font) throw FatalError(std::string("cannot open font ") + font_file + ": " + TTF_GetError());
    return font;
}

SurfacePtr picture(const std::string& name, const ColourKey& key, double scale) {
    return load_image(name, key, scale).image;
}

void blit(SDL_Surface* image, SDL_Surface* target, Position at) {
    SDL_Rect dest{to_pixel(at.x), to_pixel(at.y), 0, 0};
    SDL_BlitSurface(image, nullptr, target, &dest);
}

// One line of antialiased text on a transparent background, placed by its
// left edge or its horizontal centre, and its top.
void draw_text(SDL_Surface* target, TTF_Font* font, const std::string& text, Colour colour, Position at, Anchor anchor) {
    SurfacePtr line(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{colour.r, colour.g, colour.b, 255}));
    if (!line) return;
    const double left = anchor == Anchor::centre ? at.x - line->w / 2.0 : at.x;
    blit(line.get(), target, {left, at.y});
}

}  // namespace

Game::Game(bool fonts_available, PresentHook hook) : on_present(std::move(hook)) {
    display = std::make_unique<platform::Display>(screen_width, screen_height, "Brimvale");
    screen = make_frame_surface();
    background = make_frame_surface();
    SDL_FillRect(background.get(), nullptr,
                 SDL_MapRGB(background->format, background_colour.r, background_colour.g, background_colour.b));

    // Without the font library there is nothing to show the player: the
    // window has opened, and the program ends with status 1.
    if (!fonts_available) throw FatalError("", 1);
    font = open_font(48);
    font2 = open_font(20);

    // The player sees the plain green field while the pictures load.
    SDL_BlitSurface(background.get(), nullptr, screen.get(), nullptr);
    present();

    vertical_fence = picture("vertical_fence.png", top_left_pixel, 2);
    horizontal_fence = picture("horizontal_fence.png", top_left_pixel, 2);
    tree = picture("tree.png", top_left_pixel, 0.5);
    errorScreen = picture("x.png", top_left_pixel, 8);
    banner = picture("banner.png", Colour{0, 0, 0}, 1);
    female_goat = picture("dall-schaf-white-f.png", top_left_pixel, 4);
    male_goat = picture("dall-schaf-white-m.png", top_left_pixel, 4);
    goat = platform::random().uniform(0, 1) == 0 ? female_goat.get() : male_goat.get();
}

bool Game::frame(const std::vector<Event>& frame_events) {
    events = frame_events;
    if (!handle_events()) return false;
    update_sprites();
    draw_layers();
    present();
    return true;
}

void Game::present() {
    display->present(screen.get());
    if (on_present) on_present(screen.get());
}

bool Game::handle_events() {
    for (const Event& event : events) {
        if (std::holds_alternative<QuitRequest>(event)) going = false;
        if (const auto* press = std::get_if<KeyPress>(&event); press && press->key == Key::escape) going = false;
    }
    return true;
}

void Game::update_sprites() {}

void Game::draw_layers() {
    SDL_Surface* target = screen.get();
    SDL_BlitSurface(background.get(), nullptr, target, nullptr);
    draw_fence();
    blit(tree.get(), target, tree_pos);
    draw_banner_and_labels();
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

void Game::draw_banner_and_labels() {
    SDL_Surface* target = screen.get();
    // Centred as if the banner were 600 pixels wide, whatever its real width.
    const double banner_x = (screen_width - 600) / 2.0;
    blit(banner.get(), target, {banner_x, 0});
    draw_text(target, font.get(), "Orvandel", {0, 0, 0}, {banner_x + 30, 1}, Anchor::left);
    draw_text(target, font2.get(), "Vantorek", {0, 0, 0}, {screen_width - 95.0, screen_height - 20.0}, Anchor::left);
}

int run() {
    try {
        platform::Libraries libraries;
        if (!libraries.fonts_available()) std::cout << "Warning, fonts disabled" << std::endl;
        if (!libraries.sound_available()) std::cout << "Warning, sound disabled" << std::endl;
        Game game(libraries.fonts_available());
        platform::FrameLimiter clock;
        while (game.going) {
            clock.wait(Game::fps);
            game.frame(platform::take_events());
        }
        return 0;
    } catch (const FatalError& error) {
        if (!error.stdout_line.empty()) std::cout << error.stdout_line << std::endl;
        if (*error.what() != '\0') std::cerr << error.what() << std::endl;
        return error.status;
    }
}

}  // namespace brimvale
