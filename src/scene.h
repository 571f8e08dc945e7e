// The scene: every layer of a frame, bottom to top: the grass, the fence, the
// goats, the tree and the goat's picture, the prompt or the question, the
// input field, the red X, the countdown, the banner with its labels and the
// subtitle. The scene decides nothing about play: it draws what the play
// states chose for the frame (SceneContent), and keeps its texts' renderings
// from frame to frame.
#pragma once

#include "counting_objects.h"
#include "sdl_handles.h"
#include "subtitles.h"
#include "text_line.h"
#include "types.h"

#include <memory>
#include <string>
#include <string_view>

namespace brimvale {

inline constexpr Colour background_colour{102, 204, 10};
// Where the tree stands; a goat that the picture question brings turns up here.
inline constexpr Position tree_pos{200, 200};

// The game's font in the sizes the scene writes with.
struct SceneFonts {
    FontPtr large;  // size 48: title, prompts, question, countdown, input field
    FontPtr small;  // size 20: the corner label
    std::unique_ptr<SubtitleView> subtitles;
};

// Opens the game's font in every size. Throws FatalError naming the font file
// when it cannot be opened.
SceneFonts open_scene_fonts();

// A font file that is cut short may still open and draw nothing: throws
// FatalError naming the font file unless the small font draws every digit and
// every character of `question`.
void check_scene_fonts(const SceneFonts& fonts, std::string_view question);

// The scene's pictures, scaled for drawing, in the display's format.
struct ScenePictures {
    SurfacePtr vertical_fence;
    SurfacePtr horizontal_fence;
    SurfacePtr tree;
    SurfacePtr error_overlay;  // the red X over a stopped turn
    SurfacePtr banner;
    SurfacePtr female_goat;  // the picture a "yes" shows: one of the two goats, chosen once a run
    SurfacePtr male_goat;
};

// Loads them from the pictures' directory. Needs the open window; throws
// FatalError naming the picture that cannot be used.
ScenePictures load_scene_pictures();

// The bottom layer: the grass over the whole frame. Until the pictures have
// loaded it is all the player sees.
void draw_background(SDL_Surface* target);

// The line of text between the pen and the bottom edge, or in the middle of the frame.
enum class Prompt { none, question, reset, picture_question };

// What a frame shows, as the play states and the frame's events left it.
struct SceneContent {
    const SpriteGroup* herd = nullptr;
    const SpriteGroup* dying_goat = nullptr;
    SDL_Surface* picture = nullptr;  // the goat's picture beside the tree; null: none
    Prompt prompt = Prompt::none;
    std::string question;                // the question's text, for Prompt::question
    SDL_Surface* input_field = nullptr;  // the field with the typed answer; null: not drawn
    bool error_overlay = false;
    int countdown = 0;              // seconds left
    bool binary_countdown = false;  // shown in binary digits, the player's hint for winning
    std::string_view subtitle;      // empty: none
};

class Scene {
public:
    Scene(SceneFonts fonts, ScenePictures pictures);

    // Every layer of the frame, bottom to top, into `target`.
    void draw(SDL_Surface* target, const SceneContent& content);

    TTF_Font* large_font() const { return fonts_.large.get(); }
    TTF_Font* small_font() const { return fonts_.small.get(); }
    TTF_Font* subtitle_font() const { return fonts_.subtitles->font(); }
    // The pictures the scene draws; tests put fixture pictures of a known size in their place.
    ScenePictures& pictures() { return pictures_; }
    const ScenePictures& pictures() const { return pictures_; }

private:
    void draw_fence(SDL_Surface* target) const;
    void draw_prompt(SDL_Surface* target, const SceneContent& content);
    void draw_input_field(SDL_Surface* target, SDL_Surface* field) const;
    void draw_countdown(SDL_Surface* target, int value, bool binary);
    void draw_banner_and_labels(SDL_Surface* target);
    void draw_subtitle(SDL_Surface* target, std::string_view text);

    SceneFonts fonts_;
    ScenePictures pictures_;
    // The texts' renderings, kept until their text changes.
    TextLine prompt_line_;  // the prompt or the question
    TextLine countdown_line_;
    TextLine title_line_;
    TextLine label_line_;
};

}  // namespace brimvale
