// The line editor: the text the player types and its cursor, the keys that
// edit them, and a validator that undoes refused presses. It is one of the
// game's rules and needs no SDL; the input field that draws it is
// text_input_field.h.
#pragma once

#include "types.h"

#include <functional>
#include <string>
#include <vector>

namespace brimvale {

class TextInputManager {
public:
    using Validator = std::function<bool(const std::u32string&)>;

    // The cursor starts at the end of `initial`, which is not validated.
    // Without a validator every text is accepted.
    explicit TextInputManager(std::u32string initial = {}, Validator validator = {});

    std::u32string value() const { return left + right; }
    // Keeps the cursor where it is if the new text is long enough, else at its end.
    void set_value(const std::u32string& text);
    int cursor_pos() const { return static_cast<int>(left.size()); }
    // Clamped to [0, length].
    void set_cursor_pos(int position);

    // Applies the key presses among `events`, in order; a press whose result
    // the validator refuses is undone whole.
    void update(const std::vector<Event>& events);

    std::u32string left;
    std::u32string right;
    Validator validator;

private:
    void _process_keydown(const KeyPress& press);
    void _process_delete();
    void _process_backspace();
    void _process_right();
    void _process_left();
    void _process_end();
    void _process_home();
    void _process_return();
    void _process_other(const KeyPress& press);
};

// The game's validator: at most 15 characters.
bool at_most_15_characters(const std::u32string& text);

}  // namespace brimvale
