#include "platform/events.h"

#include "platform/signals.h"
#include "platform/text.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <utility>

namespace brimvale::platform {

namespace {

Key key_of(SDL_Keycode code) {
    switch (code) {
    case SDLK_ESCAPE: return Key::escape;
    case SDLK_RETURN: return Key::enter;
    case SDLK_KP_ENTER: return Key::keypad_enter;
    case SDLK_y: return Key::y;
    case SDLK_n: return Key::n;
    case SDLK_F1: return Key::f1;
    case SDLK_F11: return Key::f11;
    default: return Key::other;
    }
}

// A window that changed size, or was uncovered, has lost what it showed.
bool window_needs_showing_again(const SDL_WindowEvent& e) {
    return e.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.event == SDL_WINDOWEVENT_EXPOSED;
}

std::string lower_case(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

std::vector<Event> take_events() {
    std::vector<Event> events;
    // SDL reports a key's text as a separate event right after its key-down.
    bool text_goes_to_last_key = false;
    bool last_was_repeat = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // A repeat's own text comes right after it; any later text is someone else's.
        const bool after_repeat = std::exchange(last_was_repeat, false);
        switch (e.type) {
        case SDL_QUIT:
            events.emplace_back(QuitRequest{});
            text_goes_to_last_key = false;
            break;
        case SDL_KEYDOWN:
            // A held key gives one press; its repeats and their text are dropped.
            if (e.key.repeat != 0) {
                last_was_repeat = true;
                text_goes_to_last_key = false;
                break;
            }
            events.emplace_back(KeyPress{key_of(e.key.keysym.sym), lower_case(SDL_GetKeyName(e.key.keysym.sym)), {},
                                         (e.key.keysym.mod & KMOD_ALT) != 0});
            text_goes_to_last_key = true;
            break;
        case SDL_TEXTINPUT: {
            if (after_repeat) break;
            auto text = utf8_to_u32(e.text.text);
            if (text_goes_to_last_key) {
                std::get<KeyPress>(events.back()).text = std::move(text);
            } else {
                // Text without a key of its own: an input method, a compose
                // sequence, a character from another layout.
                events.emplace_back(KeyPress{Key::other, {}, std::move(text)});
            }
            text_goes_to_last_key = false;
            break;
        }
        case SDL_WINDOWEVENT:
            if (window_needs_showing_again(e.window))
                events.emplace_back(WindowChanged{});
            else
                events.emplace_back(OtherEvent{});
            text_goes_to_last_key = false;
            break;
        default:
            events.emplace_back(OtherEvent{});
            text_goes_to_last_key = false;
            break;
        }
    }
    if (termination_requested()) events.emplace_back(TerminateRequest{});
    return events;
}

}  // namespace brimvale::platform
