// The input field: draws the line editor's text (text_input.h) in the game's
// font with a blinking cursor bar, as an SDL surface the scene puts on the frame.
#pragma once

#include "sdl_handles.h"
#include "text_input.h"
#include "types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brimvale {

// The input field. Renders lazily: the image is rebuilt at the first read of
// surface() after something asked for it. The font library must be running
// (platform::Libraries starts it before anything else).
class TextInputVisualizer {
public:
    // Without a manager, a new one with no text that accepts everything;
    // without a font, the game's font at size 25.
    explicit TextInputVisualizer(std::shared_ptr<TextInputManager> manager = nullptr, TTF_Font* font_object = nullptr,
                                 bool antialias = true, Colour font_color = {0, 0, 0}, int cursor_blink_interval = 300,
                                 int cursor_width = 3, Colour cursor_color = {0, 0, 0});

    std::u32string value() const;
    void set_value(const std::u32string& text);
    const std::shared_ptr<TextInputManager>& manager() const { return _manager; }
    void set_manager(std::shared_ptr<TextInputManager> manager);

    // The text and cursor bar, with per-pixel alpha. Valid until the next
    // update() or read that renders anew.
    SDL_Surface* surface();

    bool antialias() const { return _antialias; }
    void set_antialias(bool value);
    Colour font_color() const { return _font_color; }
    void set_font_color(Colour value);
    TTF_Font* font_object() const { return _font_object; }
    void set_font_object(TTF_Font* value);
    bool cursor_visible() const { return _cursor_visible; }
    void set_cursor_visible(bool value);
    int cursor_width() const { return _cursor_width; }
    void set_cursor_width(int value);
    Colour cursor_color() const { return _cursor_color; }
    void set_cursor_color(Colour value);
    int cursor_blink_interval() const { return _cursor_blink_interval; }
    void set_cursor_blink_interval(int value);

    // Once per frame with all of the frame's events: feeds the editor and
    // keeps the cursor blinking (the blink clock reads platform::ticks()).
    void update(const std::vector<Event>& events);

    bool rerender_required() const { return _rerender_required; }
    int last_blink_toggle() const { return _last_blink_toggle; }

private:
    void _require_rerender() { _rerender_required = true; }
    void _rerender();

    std::shared_ptr<TextInputManager> _manager;
    FontPtr _default_font;
    TTF_Font* _font_object = nullptr;
    bool _antialias = true;
    Colour _font_color;
    // The blink clock: the tick count at the previous update (at first, when
    // the field was made).
    std::uint32_t _clock_last_ms = 0;
    int _cursor_blink_interval = 300;
    bool _cursor_visible = false;
    int _last_blink_toggle = 0;
    int _cursor_width = 3;
    Colour _cursor_color;
    SurfacePtr _surface;
    bool _rerender_required = true;
};

}  // namespace brimvale
