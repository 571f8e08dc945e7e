#include "text_line.h"

namespace brimvale {

SDL_Surface* TextLine::render(TTF_Font* font, const std::string& text, Colour colour) {
    if (rendered_once_ && font == font_ && text == text_ && colour == colour_) return line_.get();
    line_.reset(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{colour.r, colour.g, colour.b, 255}));
    rendered_once_ = true;
    font_ = font;
    text_ = text;
    colour_ = colour;
    return line_.get();
}

}  // namespace brimvale
