#include "text_line.h"

#include "pixels.h"

#include <optional>

namespace brimvale {

namespace {

// Why a line of `needed` would not come out about as wide as its glyphs side
// by side, or nothing. A font whose advance widths are zero (or missing)
// stacks every glyph on the first and turns each text into one blot.
std::optional<std::string> spacing_problem(TTF_Font* font, std::string_view needed) {
    int ink = 0;
    for (const char c : needed) {
        int min_x = 0, max_x = 0, min_y = 0, max_y = 0, advance = 0;
        if (TTF_GlyphMetrics32(font, static_cast<Uint32>(c), &min_x, &max_x, &min_y, &max_y, &advance) == 0)
            ink += max_x - min_x;
    }
    int width = 0, height = 0;
    if (TTF_SizeUTF8(font, std::string(needed).c_str(), &width, &height) != 0)
        return std::string("a line of text cannot be measured: ") + TTF_GetError();
    // A tenth to spare for kerning, which may tuck glyphs into each other.
    if (width * 10 >= ink * 9) return std::nullopt;
    return "a line of text comes out " + std::to_string(width) + " pixels wide where its glyphs side by side take " +
           std::to_string(ink) + ": the font's advance widths are missing";
}

// Why the font cannot draw every character of `needed`, or nothing: each must
// be in the font and leave ink.
std::optional<std::string> font_draw_problem(TTF_Font* font, std::string_view needed) {
    for (const char c : needed) {
        if (c == ' ') continue;
        const std::string glyph_name = std::string("'") + c + "' ";
        if (!TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))) return glyph_name + "is missing";
        SurfacePtr glyph(TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(c), SDL_Color{0, 0, 0, 255}));
        if (!glyph) return glyph_name + "cannot be drawn: " + TTF_GetError();
        if (!has_ink(glyph.get())) return glyph_name + "shows nothing";
    }
    return spacing_problem(font, needed);
}

}  // namespace

// Outlines are what a damaged file loses, so they are drawn unhinted: the
// font's hinting program would cost more than all the rest of start-up's text.
void check_font_draws(TTF_Font* font, std::string_view needed, const std::string& font_file) {
    const int hinting = TTF_GetFontHinting(font);
    TTF_SetFontHinting(font, TTF_HINTING_NONE);
    const auto problem = font_draw_problem(font, needed);
    TTF_SetFontHinting(font, hinting);  // which also empties the font's glyph cache
    if (problem) throw FatalError(std::string("cannot draw with font ") + font_file + ": " + *problem);
}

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
