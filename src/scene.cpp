#include "scene.h"

#include "platform.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace brimvale {

namespace {

constexpr const char* font_file = "assets/Minecraft.ttf";
constexpr Colour black{0, 0, 0};
constexpr Colour prompt_colour{10, 10, 10};
constexpr Colour warning_red{255, 0, 0};
constexpr Position goat_dest{300, 200};
// The input field shows at most this much of its image, below the question.
constexpr int field_width = 300;
constexpr int field_height = 100;

enum class Anchor { left, centre };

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

// The countdown's text: decimal, or the seconds' binary digits.
std::string countdown_text(int value, bool binary) {
    if (!binary) return std::to_string(value);
    if (value == 0) return "0";
    std::string digits;
    for (unsigned rest = static_cast<unsigned>(value < 0 ? -value : value); rest != 0; rest /= 2)
        digits.insert(digits.begin(), static_cast<char>('0' + rest % 2));
    return value < 0 ? "-" + digits : digits;
}

}  // namespace

SceneFonts open_scene_fonts() {
    SceneFonts fonts;
    fonts.large = platform::load_font(font_file, 48);
    fonts.small = platform::load_font(font_file, 20);
    fonts.subtitles = std::make_unique<SubtitleView>(font_file);
    return fonts;
}

void check_scene_fonts(const SceneFonts& fonts, std::string_view question) {
    check_font_draws(fonts.small.get(), "0123456789" + std::string(question), platform::full_path(font_file));
}

ScenePictures load_scene_pictures() {
    ScenePictures pictures;
    pictures.vertical_fence = picture("vertical_fence.png", top_left_pixel, 2);
    pictures.horizontal_fence = picture("horizontal_fence.png", top_left_pixel, 2);
    pictures.tree = picture("tree.png", top_left_pixel, 0.5);
    pictures.error_overlay = picture("x.png", top_left_pixel, 8);
    pictures.banner = picture("banner.png", Colour{0, 0, 0}, 1);
    pictures.female_goat = picture("dall-schaf-white-f.png", top_left_pixel, 4);
    pictures.male_goat = picture("dall-schaf-white-m.png", top_left_pixel, 4);
    return pictures;
}

// The background covers the whole frame in one colour. Filling the frame gives
// the same pixels as copying a frame-sized picture of that colour, for less
// time and without a second frame-sized picture to make at start-up.
void draw_background(SDL_Surface* target) {
    SDL_FillRect(target, nullptr,
                 SDL_MapRGB(target->format, background_colour.r, background_colour.g, background_colour.b));
}

Scene::Scene(SceneFonts fonts, ScenePictures pictures) : fonts_(std::move(fonts)), pictures_(std::move(pictures)) {}

// Bottom to top.
void Scene::draw(SDL_Surface* target, const SceneContent& content) {
    draw_background(target);
    draw_fence(target);
    content.herd->draw(target);
    content.dying_goat->draw(target);
    blit(pictures_.tree.get(), target, tree_pos);
    if (content.picture) blit(content.picture, target, goat_dest);
    draw_prompt(target, content);
    if (content.input_field) draw_input_field(target, content.input_field);
    if (content.error_overlay) blit(pictures_.error_overlay.get(), target, {0, 0});
    draw_countdown(target, content.countdown, content.binary_countdown);
    draw_banner_and_labels(target);
    draw_subtitle(target, content.subtitle);
}

// Vertical tiles first, so that the horizontal rails lie on top at the corners.
// The left column stands inside the pen's left edge, the right one outside its
// right edge; the last vertical tile may reach below the pen, and horizontal
// tiles stand 5 pixels apart.
void Scene::draw_fence(SDL_Surface* target) const {
    SDL_Surface* vertical = pictures_.vertical_fence.get();
    SDL_Surface* horizontal = pictures_.horizontal_fence.get();
    const double full_fence_height = rb_botleft.y - rb_topleft.y;
    const int small_fence_height = vertical->h;
    const int number_of_small_vfences = static_cast<int>(std::ceil(full_fence_height / small_fence_height));
    for (int i = 0; i < number_of_small_vfences; ++i) {
        blit(vertical, target, {rb_topleft.x, rb_topleft.y + i * small_fence_height});
        blit(vertical, target, {rb_topright.x, rb_topleft.y + i * small_fence_height});
    }
    const double full_fence_width = rb_topright.x - rb_topleft.x;
    const int small_fence_width = horizontal->w + 5;
    const int number_of_small_hfences = static_cast<int>(std::ceil(full_fence_width / small_fence_width));
    for (int i = 0; i < number_of_small_hfences; ++i) {
        blit(horizontal, target, {rb_topleft.x + i * small_fence_width, rb_topleft.y});
        blit(horizontal, target, {rb_topleft.x + i * small_fence_width, rb_botleft.y});
    }
}

// The question below the pen; the prompts in the frame's middle.
void Scene::draw_prompt(SDL_Surface* target, const SceneContent& content) {
    struct Line {
        std::string text;
        double top = 0;
    };
    const double middle = screen_height / 2.0;
    Line line;
    switch (content.prompt) {
    case Prompt::none: return;
    case Prompt::question: line = {content.question, screen_height - 100.0}; break;
    case Prompt::reset: line = {"Press enter to reset", middle}; break;
    case Prompt::picture_question: line = {"Press 'y' to take a picture or 'n' if not.", middle}; break;
    }
    draw_text(target, prompt_line_, fonts_.large.get(), line.text, prompt_colour, {screen_width / 2.0, line.top},
              Anchor::centre);
}

// The field starts 100 pixels left of the frame's centre, 50 below the question's top.
void Scene::draw_input_field(SDL_Surface* target, SDL_Surface* field) const {
    SDL_Rect part{0, 0, std::min(field->w, field_width), std::min(field->h, field_height)};
    SDL_Rect dest{screen_width / 2 - 100, screen_height - 100 + 50, 0, 0};
    SDL_BlitSurface(field, &part, target, &dest);
}

// Above the pen's top-right corner; red in the last five seconds.
void Scene::draw_countdown(SDL_Surface* target, int value, bool binary) {
    const Colour colour = value <= 5 ? warning_red : black;
    draw_text(target, countdown_line_, fonts_.large.get(), countdown_text(value, binary), colour,
              {rb_topright.x, rb_topright.y - 50}, Anchor::centre);
}

void Scene::draw_banner_and_labels(SDL_Surface* target) {
    // Centred as if the banner were 600 pixels wide, whatever its real width.
    const double banner_x = (screen_width - 600) / 2.0;
    blit(pictures_.banner.get(), target, {banner_x, 0});
    draw_text(target, title_line_, fonts_.large.get(), "Orvandel", black, {banner_x + 30, 1}, Anchor::left);
    draw_text(target, label_line_, fonts_.small.get(), "Vantorek", black, {screen_width - 95.0, screen_height - 20.0},
              Anchor::left);
}

// Below the pen, between its fence and the question, over every other layer.
void Scene::draw_subtitle(SDL_Surface* target, std::string_view text) {
    const int fence_bottom = to_pixel(rb_botleft.y) + pictures_.horizontal_fence->h;
    fonts_.subtitles->draw(target, text, prompt_colour, fence_bottom, screen_height - 100);
}

}  // namespace brimvale
