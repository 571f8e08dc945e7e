// One line of text as the font library renders it, kept from frame to frame,
// and the check that a font draws at all.
#pragma once

#include "sdl_handles.h"
#include "types.h"

#include <string>
#include <string_view>

namespace brimvale {

// Rendering is the costly part of drawing a text, and most texts stay the same
// for many frames: the line is rendered again only when its text, font or
// colour changes.
class TextLine {
public:
    // The line rendered antialiased in `colour` on a transparent background, as
    // TTF_RenderUTF8_Blended gives it; null when that renders nothing (an empty
    // text). Stays valid until the next call.
    SDL_Surface* render(TTF_Font* font, const std::string& text, Colour colour);

private:
    bool rendered_once_ = false;
    TTF_Font* font_ = nullptr;
    std::string text_;
    Colour colour_;
    SurfacePtr line_;
};

// A font file that is cut short may still open and then draw nothing at all:
// such a font counts as unreadable, rather than a game with invisible text.
// Throws FatalError naming `font_file` unless every character of `needed`
// (ASCII) is in `font` and leaves ink, and a line of them comes out about as
// wide as the glyphs side by side.
void check_font_draws(TTF_Font* font, std::string_view needed, const std::string& font_file);

}  // namespace brimvale
