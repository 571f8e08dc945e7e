/*
 * Holds the typed text as two halves that meet at the cursor, so that typing and backspace work on
 * the end of the left half and delete on the start of the right. update takes the key presses one
 * by one, passes each to the handler for its key name, then lets the validator judge the whole
 * resulting text.
 */
#include "text_input.h"

#include <algorithm>
#include <string>
#include <utility>
#include <variant>

namespace brimvale {

TextInputManager::TextInputManager(std::u32string initial, Validator validator_)
    : left(std::move(initial)), validator(std::move(validator_)) {
    // Calling an empty std::function throws, so a missing validator becomes one that accepts
    // everything.
    if (!validator) validator = [](const std::u32string&) { return true; };
}

// With the cursor at 4, "uvwxyz" splits into "uvwx" and "yz", while "xy" goes wholly to the left
// half.
void TextInputManager::set_value(const std::u32string& text) {
    const std::size_t cut = std::min(left.size(), text.size());
    left = text.substr(0, cut);
    right = text.substr(cut);
}

void TextInputManager::set_cursor_pos(int position) {
    // A joined copy is needed, because left is overwritten before right is cut from the same text.
    const std::u32string text = value();
    const int length = static_cast<int>(text.size());
    const auto cut = static_cast<std::size_t>(std::clamp(position, 0, length));
    left = text.substr(0, cut);
    right = text.substr(cut);
}

void TextInputManager::update(const std::vector<Event>& events) {
    for (const Event& event : events) {
        const auto* press = std::get_if<KeyPress>(&event);
        if (press == nullptr) continue;
        const std::u32string old_value = value();
        const int old_cursor = cursor_pos();
        _process_keydown(*press);
        // An empty validator (the public field may be cleared) accepts everything.
        if (validator && !validator(value())) {
            // The text goes back first: set_cursor_pos clamps to the current length, which the
            // refused press may have changed.
            set_value(old_value);
            set_cursor_pos(old_cursor);
        }
    }
}

void TextInputManager::_process_keydown(const KeyPress& press) {
    const std::string& name = press.name;
    if (name == "delete") {
        _process_delete();
    } else if (name == "backspace") {
        _process_backspace();
    } else if (name == "right") {
        _process_right();
    } else if (name == "left") {
        _process_left();
    } else if (name == "end") {
        _process_end();
    } else if (name == "home") {
        _process_home();
    } else if (name == "return") {
        _process_return();
    } else {
        _process_other(press);
    }
}

void TextInputManager::_process_delete() {
    if (!right.empty()) right.erase(0, 1);
}

void TextInputManager::_process_backspace() {
    if (!left.empty()) left.pop_back();
}

// At the end of the text the clamp in set_cursor_pos makes this do nothing, as it does for left at
// the start.
void TextInputManager::_process_right() { set_cursor_pos(cursor_pos() + 1); }

void TextInputManager::_process_left() { set_cursor_pos(cursor_pos() - 1); }

void TextInputManager::_process_end() { set_cursor_pos(static_cast<int>(left.size() + right.size())); }

void TextInputManager::_process_home() { set_cursor_pos(0); }

void TextInputManager::_process_return() {
    // The game shell handles Enter; the editor does nothing.
}

// Appending to the left half inserts at the cursor and moves it past the new text.
void TextInputManager::_process_other(const KeyPress& press) { left += press.text; }

bool at_most_15_characters(const std::u32string& text) { return text.size() <= 15; }

}  // namespace brimvale
