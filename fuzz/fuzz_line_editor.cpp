// The line editor and the input field, given any key sequence with any text,
// valid UTF-8 or not: no fault, the editor keeps its rules (the cursor inside
// the text, at most 15 characters), and the field always has a picture, at least a line high, to draw.
// Run from the repository root, where the game's font is found.
#include "platform.h"
#include "text_input_field.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace brimvale;

namespace {

// The names the editor acts on, and two it does not.
constexpr const char* key_names[] = {"delete", "backspace", "right", "left", "end", "home", "return", "a", ""};

// Reads the input as frames of key presses: a byte for the key's name and the
// length of its text, then that many bytes of text; a zero name byte ends a frame.
struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool done() const { return at >= size; }
    std::uint8_t byte() { return done() ? 0 : data[at++]; }
    std::string bytes(std::size_t n) {
        n = std::min(n, size - at);
        std::string s(reinterpret_cast<const char*>(data + at), n);
        at += n;
        return s;
    }
};

struct Field {
    Field() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) std::abort();
        font.reset(TTF_OpenFont("assets/Minecraft.ttf", 48));
        if (!font) std::abort();  // run from the repository root
    }
    FontPtr font;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Field field_font;
    auto editor = std::make_shared<TextInputManager>(std::u32string{}, at_most_15_characters);
    TextInputVisualizer field(editor, field_font.font.get());
    Reader in{data, size};
    while (!in.done()) {
        std::vector<Event> frame;
        for (std::uint8_t head = in.byte(); head != 0 && !in.done(); head = in.byte()) {
            const char* name = key_names[head % std::size(key_names)];
            const std::u32string text = platform::utf8_to_u32(in.bytes(head / std::size(key_names) % 8));
            if (head & 0x80) frame.emplace_back(OtherEvent{});
            frame.emplace_back(KeyPress{Key::other, name, text});
        }
        field.update(frame);
        if (editor->cursor_pos() < 0 || editor->cursor_pos() > static_cast<int>(editor->value().size())) std::abort();
        if (editor->value().size() > 15) std::abort();
        SDL_Surface* image = field.surface();
        // At least a line high (typed line breaks may make it taller).
        if (image == nullptr || image->h < TTF_FontHeight(field_font.font.get())) std::abort();
    }
    return 0;
}
