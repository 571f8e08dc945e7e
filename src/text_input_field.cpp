#include "text_input_field.h"

#include "platform.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace brimvale {

namespace {

constexpr const char* default_font_path = "assets/Minecraft.ttf";
constexpr int default_font_size = 25;

// A w by h image with per-pixel alpha, fully transparent.
SurfacePtr make_transparent(int w, int h) {
    SurfacePtr image(SDL_CreateRGBSurfaceWithFormat(0, std::max(0, w), std::max(0, h), 32, SDL_PIXELFORMAT_ARGB8888));
    if (!image) throw FatalError(std::string("cannot create the input field's image: ") + SDL_GetError());
    SDL_FillRect(image.get(), nullptr, SDL_MapRGBA(image->format, 0, 0, 0, 0));
    return image;
}

}  // namespace

TextInputVisualizer::TextInputVisualizer(std::shared_ptr<TextInputManager> manager, TTF_Font* font_object,
                                         bool antialias, Colour font_color, int cursor_blink_interval,
                                         int cursor_width, Colour cursor_color)
    : _manager(manager ? std::move(manager) : std::make_shared<TextInputManager>()),
      _font_object(font_object),
      _antialias(antialias),
      _font_color(font_color),
      _cursor_blink_interval(cursor_blink_interval),
      _cursor_width(cursor_width),
      _cursor_color(cursor_color) {
    if (_font_object == nullptr) {
        _default_font = platform::load_font(default_font_path, default_font_size);
        _font_object = _default_font.get();
    }
    // The blink clock starts with the field: the first update counts the time
    // since the field was made (there is no earlier update to measure from).
    _clock_last_ms = platform::ticks().now_ms();
    // The placeholder, never handed out: the first read of surface() renders.
    _surface = make_transparent(_cursor_width, TTF_FontHeight(_font_object));
}

std::u32string TextInputVisualizer::value() const { return _manager->value(); }

void TextInputVisualizer::set_value(const std::u32string& text) { _manager->set_value(text); }

// Like the constructor, a missing editor becomes a new empty one.
void TextInputVisualizer::set_manager(std::shared_ptr<TextInputManager> manager) {
    _manager = manager ? std::move(manager) : std::make_shared<TextInputManager>();
}

SDL_Surface* TextInputVisualizer::surface() {
    if (_rerender_required) {
        _rerender();
        _rerender_required = false;
    }
    return _surface.get();
}

void TextInputVisualizer::set_antialias(bool value) {
    _antialias = value;
    _require_rerender();
}

void TextInputVisualizer::set_font_color(Colour value) {
    _font_color = value;
    _require_rerender();
}

void TextInputVisualizer::set_font_object(TTF_Font* value) {
    _font_object = value;
    _require_rerender();
}

void TextInputVisualizer::set_cursor_visible(bool value) {
    _cursor_visible = value;
    _last_blink_toggle = 0;
    _require_rerender();
}

void TextInputVisualizer::set_cursor_width(int value) {
    _cursor_width = value;
    _require_rerender();
}

void TextInputVisualizer::set_cursor_color(Colour value) {
    _cursor_color = value;
    _require_rerender();
}

// Takes effect from the next update on; the picture does not change.
void TextInputVisualizer::set_cursor_blink_interval(int value) { _cursor_blink_interval = value; }

void TextInputVisualizer::update(const std::vector<Event>& events) {
    // Feed the editor; a change of its text during this call asks for a new image.
    const std::u32string before = _manager->value();
    _manager->update(events);
    if (_manager->value() != before) _require_rerender();

    // The whole milliseconds since the previous update (unsigned
    // subtraction survives the tick count's wrap-around).
    const std::uint32_t now = platform::ticks().now_ms();
    const std::uint32_t elapsed = now - _clock_last_ms;
    _clock_last_ms = now;
    std::int64_t gathered = static_cast<std::int64_t>(_last_blink_toggle) + elapsed;

    // At most one toggle per update; whole intervals beyond the first are
    // dropped. The interval must be above 0; a non-positive one stops the blink
    // rather than divide by zero.
    if (_cursor_blink_interval > 0 && gathered > _cursor_blink_interval) {
        gathered %= _cursor_blink_interval;
        _cursor_visible = !_cursor_visible;
        _require_rerender();
    }
    _last_blink_toggle = static_cast<int>(std::min<std::int64_t>(gathered, INT32_MAX));

    // Any key press, whatever the editor made of it, shows the cursor and
    // restarts the blink; it comes last so that it wins over a toggle.
    const bool any_key =
        std::any_of(events.begin(), events.end(), [](const Event& e) { return std::holds_alternative<KeyPress>(e); });
    if (any_key) {
        _last_blink_toggle = 0;
        _cursor_visible = true;
        _require_rerender();
    }
}

void TextInputVisualizer::_rerender() {
    const std::u32string text = _manager->value();

    // The text and one space, on a transparent background.
    const std::string line_utf8 = platform::u32_to_utf8(text + U" ");
    const SDL_Color colour{_font_color.r, _font_color.g, _font_color.b, 255};
    SurfacePtr line(_antialias ? TTF_RenderUTF8_Blended(_font_object, line_utf8.c_str(), colour)
                               : TTF_RenderUTF8_Solid(_font_object, line_utf8.c_str(), colour));
    // A line the font library will not draw (nothing in it has any width)
    // shows as empty: what a player types must never end the game.
    if (!line) line = make_transparent(1, TTF_FontHeight(_font_object));

    // Room for the line and a bar after its end, fully transparent.
    SurfacePtr image = make_transparent(line->w + _cursor_width, line->h);

    // Copy the line as it is, its alpha included (no blending onto the
    // cleared image); the Solid line's colour key still leaves its background out.
    SDL_SetSurfaceBlendMode(line.get(), SDL_BLENDMODE_NONE);
    SDL_Rect at{0, 0, line->w, line->h};
    if (SDL_BlitSurface(line.get(), nullptr, image.get(), &at) != 0)
        throw FatalError(std::string("cannot draw the input field's text: ") + SDL_GetError());

    // The cursor bar, opaque, at the width of the text left of the cursor.
    if (_cursor_visible) {
        const auto cursor = static_cast<std::size_t>(std::clamp(_manager->cursor_pos(), 0, static_cast<int>(text.size())));
        int x = 0;
        if (cursor > 0) {
            const std::string before_cursor = platform::u32_to_utf8(std::u32string_view(text).substr(0, cursor));
            // Text the font library cannot measure puts the bar at the start,
            // like the empty line above: what a player types must never end the game.
            if (TTF_SizeUTF8(_font_object, before_cursor.c_str(), &x, nullptr) != 0) x = 0;
        }
        SDL_Rect bar{x, 0, _cursor_width, TTF_FontHeight(_font_object)};
        SDL_FillRect(image.get(), &bar,
                     SDL_MapRGBA(image->format, _cursor_color.r, _cursor_color.g, _cursor_color.b, 255));
    }

    // The old image goes; the caller has drawn it already.
    _surface = std::move(image);
}

}  // namespace brimvale
