// The line editor and the input field.
#include "text_input_field.h"

#include "platform.h"
#include "support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace brimvale {
namespace {

namespace fs = std::filesystem;
using testing::FakePlatform;
using testing::SdlWithWindow;

// ---------------------------------------------------------------------------
// Helpers

KeyPress key(const std::string& name, std::u32string text = {}) { return KeyPress{Key::other, name, std::move(text)}; }

// A press that types `text` (the key's name is that of an ordinary key).
KeyPress typed(std::u32string text) { return key("a", std::move(text)); }

// Gives a braced mix of presses and other events the one element type update takes, in the order
// in which they must be applied.
std::vector<Event> events(std::initializer_list<Event> list) { return std::vector<Event>(list); }

// One press makes a whole frame here, so each call also stands for one round of validation.
void press(TextInputManager& editor, const KeyPress& k) { editor.update({Event{k}}); }

// The SDL font calls below take UTF-8, while the editor holds one char32_t per character; the
// result's size therefore counts bytes, not characters.
std::string utf8(const std::u32string& text) { return platform::u32_to_utf8(text); }

// ---------------------------------------------------------------------------
// Line editor

TEST(LineEditor, StartsWithTheCursorAtTheEndOfTheInitialTextWhichIsNotValidated) {
    // Twenty characters under a validator that allows 15: the constructor takes them without
    // asking it.
    TextInputManager editor(U"0123456789abcdefghij", at_most_15_characters);
    EXPECT_EQ(editor.value(), U"0123456789abcdefghij");
    EXPECT_EQ(editor.cursor_pos(), 20);
    EXPECT_EQ(editor.left, U"0123456789abcdefghij");
    EXPECT_EQ(editor.right, U"");
}

TEST(LineEditor, DefaultsToAnEmptyTextThatAcceptsEverything) {
    TextInputManager editor;
    EXPECT_EQ(editor.value(), U"");
    EXPECT_EQ(editor.cursor_pos(), 0);
    // The default editor carries a callable that can be asked, unlike the next test's, whose
    // validator is empty.
    ASSERT_TRUE(editor.validator);
    // One press may carry many characters; all 100 go in at once and the cursor moves by 100.
    press(editor, typed(std::u32string(100, U'7')));
    EXPECT_EQ(editor.value(), std::u32string(100, U'7'));
    EXPECT_EQ(editor.cursor_pos(), 100);
}

TEST(LineEditor, AnEmptyValidatorAcceptsEverything) {
    TextInputManager editor(U"", TextInputManager::Validator{});
    // An emptied validator cannot be called, so the editor has to look whether there is one before
    // it asks.
    editor.validator = nullptr;  // the public field, cleared later, still means "accept everything"
    press(editor, typed(std::u32string(40, U'x')));
    EXPECT_EQ(editor.value().size(), 40u);
}

TEST(LineEditor, OnAnEmptyTextEditingAndMovingKeysChangeNothing) {
    // "return" stands among the editing and moving keys because the editor knows it by name and
    // does nothing for it. Each key gets a fresh editor, so no key can hide the effect of another.
    for (const char* name : {"backspace", "delete", "left", "right", "home", "end", "return"}) {
        TextInputManager editor;
        press(editor, key(name));
        EXPECT_EQ(editor.value(), U"") << name;
        EXPECT_EQ(editor.cursor_pos(), 0) << name;
    }
}

TEST(LineEditor, LeftAtTheStartAndRightAtTheEndStayPut) {
    TextInputManager editor(U"abc");
    press(editor, key("right"));
    EXPECT_EQ(editor.cursor_pos(), 3);
    editor.set_cursor_pos(0);
    press(editor, key("left"));
    EXPECT_EQ(editor.cursor_pos(), 0);
    EXPECT_EQ(editor.value(), U"abc");
}

TEST(LineEditor, CursorMovesOneCharacterAtATimeAndHomeEndJump) {
    TextInputManager editor(U"abcd");
    press(editor, key("left"));
    EXPECT_EQ(editor.cursor_pos(), 3);
    EXPECT_EQ(editor.left, U"abc");
    EXPECT_EQ(editor.right, U"d");
    press(editor, key("home"));
    EXPECT_EQ(editor.cursor_pos(), 0);
    press(editor, key("right"));
    EXPECT_EQ(editor.cursor_pos(), 1);
    press(editor, key("end"));
    EXPECT_EQ(editor.cursor_pos(), 4);
    EXPECT_EQ(editor.value(), U"abcd");
}

TEST(LineEditor, WritingTheCursorClampsIt) {
    // Five characters but six UTF-8 bytes, so a limit taken from the byte length would clamp 100
    // to 6 instead of 5.
    TextInputManager editor(U"héllo");
    editor.set_cursor_pos(-5);
    EXPECT_EQ(editor.cursor_pos(), 0);
    EXPECT_EQ(editor.value(), U"héllo");
    editor.set_cursor_pos(100);
    EXPECT_EQ(editor.cursor_pos(), 5);
    EXPECT_EQ(editor.value(), U"héllo");
    editor.set_cursor_pos(2);
    EXPECT_EQ(editor.left, U"hé");
    EXPECT_EQ(editor.right, U"llo");
    // The extremes of the range catch a clamp that first adds to the position or negates it, since
    // that would overflow.
    editor.set_cursor_pos(INT32_MIN);
    EXPECT_EQ(editor.cursor_pos(), 0);
    editor.set_cursor_pos(INT32_MAX);
    EXPECT_EQ(editor.cursor_pos(), 5);
}

TEST(LineEditor, InsertBackspaceAndDeleteWorkAroundTheCursor) {
    TextInputManager editor(U"abcd");
    // Traced with | as the cursor: ab|cd, then x gives abx|cd, backspace takes the x to its left
    // and gives ab|cd, and delete takes the c to its right and leaves the cursor where it is.
    editor.set_cursor_pos(2);
    press(editor, typed(U"x"));
    EXPECT_EQ(editor.value(), U"abxcd");
    EXPECT_EQ(editor.cursor_pos(), 3);
    press(editor, key("backspace"));
    EXPECT_EQ(editor.value(), U"abcd");
    EXPECT_EQ(editor.cursor_pos(), 2);
    press(editor, key("delete"));
    EXPECT_EQ(editor.value(), U"abd");
    EXPECT_EQ(editor.cursor_pos(), 2);
}

TEST(LineEditor, DeleteAtTheEndAndBackspaceAtTheStartChangeNothing) {
    TextInputManager editor(U"ab");
    press(editor, key("delete"));
    EXPECT_EQ(editor.value(), U"ab");
    EXPECT_EQ(editor.cursor_pos(), 2);
    editor.set_cursor_pos(0);
    press(editor, key("backspace"));
    EXPECT_EQ(editor.value(), U"ab");
    EXPECT_EQ(editor.cursor_pos(), 0);
}

TEST(LineEditor, NamedKeysIgnoreAnyTextTheyCarryAndOtherKeysInsertTheirs) {
    TextInputManager editor(U"ab");
    // A real press of return brings a carriage return as its text; a named key's text must be
    // dropped, or it would end up in the line.
    press(editor, key("return", U"\r"));
    press(editor, key("left", U"?"));
    EXPECT_EQ(editor.value(), U"ab");
    EXPECT_EQ(editor.cursor_pos(), 1);
    // The editor has no action for tab, so it counts as an ordinary key: with the cursor between a
    // and b its text goes in there and the cursor moves on to 2.
    press(editor, key("tab", U"\t"));
    EXPECT_EQ(editor.value(), U"a\tb");
    EXPECT_EQ(editor.cursor_pos(), 2);
    press(editor, key("left shift"));  // no text: nothing
    press(editor, key("", U"é"));      // text from an input method, no key name
    EXPECT_EQ(editor.value(), U"a\téb");
    EXPECT_EQ(editor.cursor_pos(), 3);
}

TEST(LineEditor, TheGamesValidatorAcceptsFifteenCharactersAndNoMore) {
    EXPECT_TRUE(at_most_15_characters(U""));
    EXPECT_TRUE(at_most_15_characters(std::u32string(15, U'9')));
    EXPECT_FALSE(at_most_15_characters(std::u32string(16, U'9')));
    // The goat is one char32_t but four bytes in UTF-8 and two units in UTF-16, so fifteen of them
    // pass only if characters are what is counted.
    EXPECT_TRUE(at_most_15_characters(std::u32string(15, U'🐐')));
    EXPECT_FALSE(at_most_15_characters(std::u32string(16, U'🐐')));
}

TEST(LineEditor, FifteenCharactersRefuseASixteenthAtAnyPosition) {
    const std::u32string full = U"0123456789abcde";
    // Sixteen positions, 0 to 15: before each of the fifteen characters and after the last.
    for (int at = 0; at <= 15; ++at) {
        TextInputManager editor(full, at_most_15_characters);
        editor.set_cursor_pos(at);
        press(editor, typed(U"z"));
        EXPECT_EQ(editor.value(), full) << "at " << at;
        EXPECT_EQ(editor.cursor_pos(), at) << "at " << at;
        // Comparing the joined text is not enough: a refused press must also leave the split
        // between left and right where it was.
        EXPECT_EQ(editor.left, full.substr(0, static_cast<std::size_t>(at)));
    }
    TextInputManager editor(full, at_most_15_characters);
    // Backspace leaves 14 characters, so the next one fits: the limit goes by the current text and
    // not by how many presses were refused before.
    press(editor, key("backspace"));
    press(editor, typed(U"z"));
    EXPECT_EQ(editor.value(), U"0123456789abcdz");
    EXPECT_EQ(editor.cursor_pos(), 15);
}

// The text of one press goes in whole or not at all. At 13 characters "xyz" would make 16, so all
// three are refused, though the first two alone would have fitted, as the second press shows.
TEST(LineEditor, AnInsertionIsAllOrNothing) {
    TextInputManager editor(U"0123456789abc", at_most_15_characters);  // 13
    editor.set_cursor_pos(5);
    press(editor, typed(U"xyz"));  // would make 16
    EXPECT_EQ(editor.value(), U"0123456789abc");
    EXPECT_EQ(editor.cursor_pos(), 5);
    press(editor, typed(U"xy"));  // makes exactly 15
    EXPECT_EQ(editor.value(), U"01234xy56789abc");
    EXPECT_EQ(editor.cursor_pos(), 7);
}

TEST(LineEditor, AMultiByteCharacterCountsOnce) {
    TextInputManager editor(U"", at_most_15_characters);
    // Even turns type ü and odd ones the goat: eight of two bytes and seven of four, 44 bytes for
    // 15 characters.
    for (int i = 0; i < 15; ++i) press(editor, typed(i % 2 ? U"🐐" : U"ü"));
    EXPECT_EQ(editor.value().size(), 15u);
    EXPECT_EQ(editor.cursor_pos(), 15);
    EXPECT_GT(utf8(editor.value()).size(), 15u * 2);  // far more bytes than characters
    press(editor, typed(U"€"));
    EXPECT_EQ(editor.value().size(), 15u);
    // Moving and deleting go by characters, not bytes.
    press(editor, key("left"));
    // The cursor went from 15 to 14, so backspace takes the fourteenth character, a goat, and the
    // last ü is left alone to the right of the cursor at 13.
    press(editor, key("backspace"));
    EXPECT_EQ(editor.cursor_pos(), 13);
    EXPECT_EQ(editor.value().size(), 14u);
    EXPECT_EQ(editor.right, U"ü");
}

TEST(LineEditor, WritingTheValueKeepsTheCursorWhereItCan) {
    TextInputManager editor(U"abcdef");
    editor.set_cursor_pos(4);
    // The cursor is kept as a number, not by the text around it: it becomes the smaller of the old
    // position and the new length, here min(4, 9) = 4 and for "xy" min(4, 2) = 2.
    editor.set_value(U"123456789");
    EXPECT_EQ(editor.cursor_pos(), 4);
    EXPECT_EQ(editor.left, U"1234");
    editor.set_value(U"xy");  // shorter than the cursor
    EXPECT_EQ(editor.value(), U"xy");
    EXPECT_EQ(editor.cursor_pos(), 2);
    editor.set_value(U"");
    EXPECT_EQ(editor.cursor_pos(), 0);
    EXPECT_EQ(editor.left, U"");
    EXPECT_EQ(editor.right, U"");
}

TEST(LineEditor, PressesInOneFrameAreAppliedInOrderEachValidatedOnItsOwn) {
    TextInputManager editor(U"0123456789abcd", at_most_15_characters);  // 14
    // The text grows to 15 with e, stays there when f is refused, drops to 14 when delete takes
    // the 0, and is 15 again with g in front. Checked as a whole, the frame would have ended at 16
    // characters and been refused altogether.
    editor.update(events({typed(U"e"), typed(U"f"), key("home"), key("delete"), typed(U"g")}));
    // e fits (15), f is refused, home and delete pass, g fits again.
    EXPECT_EQ(editor.value(), U"g123456789abcde");
    EXPECT_EQ(editor.cursor_pos(), 1);
}

TEST(LineEditor, TheValidatorIsAskedOnceAfterEveryPressAndOnlyThen) {
    std::vector<std::u32string> asked;
    // Notes each text it is shown and accepts it, so the list gives both the number of questions
    // and what was asked.
    TextInputManager editor(U"ab", [&](const std::u32string& t) {
        asked.push_back(t);
        return true;
    });
    editor.set_value(U"abc");
    editor.set_cursor_pos(1);
    editor.update(events({QuitRequest{}, OtherEvent{}, key("left"), key("return"), key("left shift"), typed(U"z")}));
    // Four presses, four questions, and none for the two direct writes or the two other events.
    // Each question shows the text after its press, also when the press only moves the cursor or
    // does nothing; left brought the cursor to 0, so z lands in front of abc.
    EXPECT_EQ(asked, (std::vector<std::u32string>{U"abc", U"abc", U"abc", U"zabc"}));
}

TEST(LineEditor, ARefusedValueWrittenDirectlyMakesEveryPressUndone) {
    TextInputManager editor(U"", at_most_15_characters);
    editor.set_value(std::u32string(20, U'1'));  // allowed: writing value consults nobody
    editor.set_cursor_pos(10);
    // Every one of these leaves 19 or 20 characters, which the validator still refuses. That
    // undoes even the keys that only move, so the cursor stays at 10 until a shorter value is
    // written directly.
    for (const char* name : {"backspace", "delete", "left", "right", "home", "end", "return"}) {
        press(editor, key(name));
        EXPECT_EQ(editor.value(), std::u32string(20, U'1')) << name;
        EXPECT_EQ(editor.cursor_pos(), 10) << name;
    }
    press(editor, typed(U"2"));
    EXPECT_EQ(editor.cursor_pos(), 10);
    // The cursor is clamped from 10 to 2, the end of "12", so the backspace below takes the 2; the
    // text is acceptable again and the press stands.
    editor.set_value(U"12");
    press(editor, key("backspace"));
    EXPECT_EQ(editor.value(), U"1");
    EXPECT_EQ(editor.cursor_pos(), 1);
}

TEST(LineEditor, ARefusedPressRestoresTheCursorExactly) {
    // A validator that refuses cursor-independent text changes still restores
    // the cursor of a refused press (here the press moves nothing but edits).
    TextInputManager editor(U"abc", [](const std::u32string& t) { return t.find(U'x') == std::u32string::npos; });
    editor.set_cursor_pos(1);
    // The y alone would be accepted, but it comes in the same press as the x and is refused with
    // it.
    press(editor, typed(U"yx"));
    EXPECT_EQ(editor.value(), U"abc");
    EXPECT_EQ(editor.cursor_pos(), 1);
    EXPECT_EQ(editor.left, U"a");
    EXPECT_EQ(editor.right, U"bc");
}

TEST(LineEditor, EventsThatAreNotKeyPressesChangeNothing) {
    TextInputManager editor(U"abc");
    editor.set_cursor_pos(1);
    editor.update(events({QuitRequest{}, OtherEvent{}, OtherEvent{}}));
    EXPECT_EQ(editor.value(), U"abc");
    EXPECT_EQ(editor.cursor_pos(), 1);
    // A frame with no events at all is valid input too.
    editor.update({});
    EXPECT_EQ(editor.value(), U"abc");
}

// A reference model of one press, written independently of the editor.
struct Model {
    std::u32string text;
    // Counted in characters and kept between 0 and text.size(); the cast to an unsigned type in
    // apply relies on it never being negative.
    int cursor = 0;
    // Does what the press asks without consulting a validator. The caller applies it to a copy and
    // throws the copy away when the text is refused, which puts text and cursor back together.
    void apply(const KeyPress& k) {
        const auto c = static_cast<std::size_t>(cursor);
        if (k.name == "delete") {
            if (c < text.size()) text.erase(c, 1);
        } else if (k.name == "backspace") {
            // The character left of the cursor has index c - 1; the cursor then steps back with
            // it, so it keeps standing before the same character.
            if (c > 0) text.erase(c - 1, 1), --cursor;
        } else if (k.name == "right") {
            cursor = std::min(cursor + 1, static_cast<int>(text.size()));
        } else if (k.name == "left") {
            cursor = std::max(cursor - 1, 0);
        } else if (k.name == "end") {
            cursor = static_cast<int>(text.size());
        } else if (k.name == "home") {
            cursor = 0;
        } else if (k.name == "return") {
        } else {
            // Every name not listed above ends here, "tab", "left shift" and the empty name
            // included; a press without text inserts nothing and moves the cursor by 0.
            text.insert(c, k.text);
            cursor += static_cast<int>(k.text.size());
        }
    }
};

// Drives the editor and the model through the same random frames and compares text and cursor
// after each one. A new editing key needs its branch in Model and its name in the list below, or
// the model would take it for a typing key.
TEST(LineEditor, RandomKeySequencesKeepTheInvariants) {
    const std::vector<std::string> names = {"delete", "backspace", "right", "left", "end", "home", "return",
                                            "a",      "tab",       "left shift", ""};
    // Mixes the empty text, single and several characters, and ones of one to four bytes in UTF-8;
    // the lone x is there for the validator that refuses it.
    const std::vector<std::u32string> texts = {U"", U"1", U"42", U"é", U"🐐", U"x", U"abc", U"ü🐐z"};
    // Each refuses in its own way. "even length" turns down single insertions and deletions while
    // the text is even but lets moves pass; once a directly written value has an odd length it is
    // the other way round.
    const std::vector<std::pair<const char*, TextInputManager::Validator>> validators = {
        {"15 characters", at_most_15_characters},
        {"no x", [](const std::u32string& t) { return t.find(U'x') == std::u32string::npos; }},
        {"even length", [](const std::u32string& t) { return t.size() % 2 == 0; }},
        {"everything", {}},
    };
    // The fixed seed makes a failing run repeatable with the same standard library; the
    // distribution below may map the numbers differently in another one.
    std::mt19937 rng(20240611);
    // Gives an index from 0 to n - 1. n must be at least 1, since 0 - 1 wraps around in an
    // unsigned type.
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };

    for (const auto& [label, validator] : validators) {
        TextInputManager editor(U"", validator);
        int asked = 0;
        // Wraps the validator under test so that every question is counted before it is passed on.
        // It must be in place before the first update, or the count compared below would fall
        // short.
        editor.validator = [&, inner = validator](const std::u32string& t) {
            ++asked;
            // An empty validator means that everything is accepted; without this test the
            // "everything" case would call an empty function.
            return !inner || inner(t);
        };
        for (int step = 0; step < 3000; ++step) {
            // Failures in this loop would otherwise not tell which of the 4 × 3000 steps they come
            // from.
            SCOPED_TRACE(std::string(label) + ", step " + std::to_string(step));
            // Of 20 rolls one writes the cursor, one writes the value and the other 18 send a
            // frame of presses.
            const int roll = static_cast<int>(pick(20));
            if (roll == 0) {  // now and then, write the cursor directly, also out of range
                // From -10 to 29, so both ends of the clamp are reached.
                const int to = static_cast<int>(pick(40)) - 10;
                const std::u32string before = editor.value();
                editor.set_cursor_pos(to);
                EXPECT_EQ(editor.value(), before);
                EXPECT_EQ(editor.cursor_pos(), std::clamp(to, 0, static_cast<int>(before.size())));
            } else if (roll == 1) {  // or write the value, which may be unacceptable
                const int old_cursor = editor.cursor_pos();
                std::u32string text;
                // Joins 0 to 5 pieces of at most three characters, so a written value never
                // exceeds 15. It can still hold an x or have an odd length, which leaves the
                // editor with a value its validator refuses.
                for (std::size_t n = pick(6); n > 0; --n) text += texts[pick(texts.size())];
                editor.set_value(text);
                EXPECT_EQ(editor.value(), text);
                EXPECT_EQ(editor.cursor_pos(), std::min(old_cursor, static_cast<int>(text.size())));
            } else {
                std::vector<Event> frame;
                // One to three presses per frame, so that later presses meet the outcome of
                // earlier ones in the same frame.
                for (std::size_t n = 1 + pick(3); n > 0; --n) {
                    const std::string& name = names[pick(names.size())];
                    const bool named = name != "a" && name != "tab" && name != "";
                    // Three out of four presses of a named key carry no text. The fourth carries
                    // some, which the editing and moving keys must ignore while "left shift", not
                    // an editing key, inserts it.
                    frame.push_back(KeyPress{Key::other, name, named && pick(4) ? U"" : texts[pick(texts.size())]});
                    // Other events are strewn between the presses to show that they neither change
                    // the text nor cause a question.
                    if (pick(5) == 0) frame.push_back(OtherEvent{});
                }
                // What the frame must do, press by press, by the model.
                Model model{editor.value(), editor.cursor_pos()};
                int presses = 0;
                for (const Event& e : frame) {
                    if (const auto* k = std::get_if<KeyPress>(&e)) {
                        ++presses;
                        // The press is tried on a copy; a refusal leaves model as it was, cursor
                        // included, and the next press starts from there.
                        Model next = model;
                        next.apply(*k);
                        if (!validator || validator(next.text)) model = next;
                    }
                }
                const int asked_before = asked;
                editor.update(frame);
                // One question per press, refused or not, and none for the other events in the
                // frame.
                EXPECT_EQ(asked - asked_before, presses);
                EXPECT_EQ(editor.value(), model.text);
                EXPECT_EQ(editor.cursor_pos(), model.cursor);
            }
            // These hold whatever was written or pressed. They are asserted, not expected, because
            // once one is broken the steps after it would only repeat the failure.
            ASSERT_GE(editor.cursor_pos(), 0);
            ASSERT_LE(editor.cursor_pos(), static_cast<int>(editor.value().size()));
            // The public halves must join up to the value; a press that updated only one of them
            // would show here.
            ASSERT_EQ(editor.left + editor.right, editor.value());
        }
    }
}

// ---------------------------------------------------------------------------
// Input field

// The font the tests render with: the game's own. The measurements below hold for any font.
fs::path test_font_path() {
    // Made absolute at the moment of the call, so it must be called while the working directory is
    // still the one that holds assets.
    return fs::absolute("assets/Minecraft.ttf");
}

class InputField : public ::testing::Test {
protected:
    // A fatal failure in here keeps the test's body from running, so the tests can use the font
    // without checking it.
    void SetUp() override {
        ASSERT_TRUE(sdl.libraries.fonts_available()) << "the font library did not start";
        const fs::path path = test_font_path();
        ASSERT_FALSE(path.empty());
        // SDL takes file names in UTF-8 on every platform, hence the conversion of the path.
        font.reset(TTF_OpenFont(platform::utf8_of(path).c_str(), 48));
        ASSERT_TRUE(font) << TTF_GetError();
    }

    // The width that the font measures for `text` (0 for the empty text).
    int width_of(const std::u32string& text) {
        if (text.empty()) return 0;
        int w = 0;
        // An ASSERT would not compile here: it returns without a value, and this function has to
        // return one.
        EXPECT_EQ(TTF_SizeUTF8(font.get(), utf8(text).c_str(), &w, nullptr), 0);
        return w;
    }
    // The size of `text` rendered on its own, as the field renders it.
    SDL_Point rendered_size(const std::u32string& text) {
        SurfacePtr line(TTF_RenderUTF8_Blended(font.get(), utf8(text).c_str(), SDL_Color{0, 0, 0, 255}));
        EXPECT_TRUE(line);
        // The check above does not stop the function when rendering fails, so the null surface has
        // to be caught here.
        return line ? SDL_Point{line->w, line->h} : SDL_Point{0, 0};
    }
    int font_height() { return TTF_FontHeight(font.get()); }

    // Moves the fake tick count on and updates the field.
    void after(TextInputVisualizer& field, std::uint32_t ms, std::vector<Event> frame = {}) {
        // The clock moves before the update, so ms is exactly the time this update sees gone by
        // since the previous one, or since the field was made.
        fake.ticks.ms += ms;
        field.update(frame);
    }

    FakePlatform fake;  // before SDL, so that it is restored last
    SdlWithWindow sdl;
    // Declared after sdl and so released before it: a font has to be closed while the font library
    // is still running.
    FontPtr font;
    // Tests that look for the bar give it this colour while the text is black, so a red pixel can
    // only be the bar's.
    const Colour red{255, 0, 0};
    const Colour blue{0, 0, 255};
};

// Both are needed: the colour of a transparent pixel says nothing about what is seen, and the
// edges of antialiased glyphs are only partly opaque.
bool is_bar_pixel(SDL_Surface* s, int x, int y, Colour c) {
    return testing::alpha_at(s, x, y) == 255 && testing::pixel_at(s, x, y) == c;
}

TEST_F(InputField, ANewEmptyFieldIsTransparentSpacePlusCursorWidthAndHasNoBar) {
    TextInputVisualizer field(nullptr, font.get());
    EXPECT_FALSE(field.cursor_visible());
    EXPECT_TRUE(field.rerender_required());
    // Reading the image is what renders it and clears the request.
    SDL_Surface* image = field.surface();
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(field.rerender_required());
    EXPECT_TRUE(SDL_ISPIXELFORMAT_ALPHA(image->format->format));
    const SDL_Point space = rendered_size(U" ");
    EXPECT_GT(space.x, 0);
    // An empty value is drawn as a single space, since the line is always rendered with one space
    // after the text; the default bar width of 3 comes on top.
    EXPECT_EQ(image->w, space.x + 3);
    EXPECT_EQ(image->h, space.y);
    for (int y = 0; y < image->h; ++y)
        for (int x = 0; x < image->w; ++x) ASSERT_EQ(testing::alpha_at(image, x, y), 0) << x << "," << y;
}

TEST_F(InputField, TheBarStandsAfterTheTextWithTheImageOneSpaceAndOneBarWider) {
    auto editor = std::make_shared<TextInputManager>(U"12", at_most_15_characters);
    TextInputVisualizer field(editor, font.get(), true, {0, 0, 0}, 300, 3, red);
    field.set_cursor_visible(true);
    SDL_Surface* image = field.surface();
    // The bar's left edge is the width of the text left of the cursor, measured without the
    // trailing space.
    const int x = width_of(U"12");
    ASSERT_GT(x, 0);
    EXPECT_EQ(image->w, rendered_size(U"12 ").x + 3);
    EXPECT_EQ(image->w, width_of(U"12 ") + 3);
    EXPECT_EQ(image->h, rendered_size(U"12 ").y);
    // The bar is as high as the font, but the rendered line may be lower; the smaller of the two
    // keeps the pixel reads within the image.
    const int bar_h = std::min(font_height(), image->h);
    for (int y = 0; y < bar_h; ++y) {
        for (int dx = 0; dx < 3; ++dx) ASSERT_TRUE(is_bar_pixel(image, x + dx, y, red)) << x + dx << "," << y;
        ASSERT_FALSE(is_bar_pixel(image, x - 1, y, red)) << "bar starts too early, row " << y;
        // Reading a pixel beyond the right edge would leave the image's memory, so the column
        // after the bar is looked at only if there is one.
        if (x + 3 < image->w) {
            ASSERT_FALSE(is_bar_pixel(image, x + 3, y, red)) << "bar too wide, row " << y;
        }
    }
    if (image->h > font_height()) {
        EXPECT_FALSE(is_bar_pixel(image, x, font_height(), red)) << "bar too high";
    }
    // The text itself is there, left of the bar.
    int inked = 0;
    // Adds 1 for each pixel that is not fully transparent; columns from x on are left out because
    // the bar would count as ink there.
    for (int y = 0; y < image->h; ++y)
        for (int px = 0; px < x; ++px) inked += testing::alpha_at(image, px, y) > 0;
    EXPECT_GT(inked, 0);
}

TEST_F(InputField, WithTheCursorAtTheStartTheBarStartsAtZero) {
    auto editor = std::make_shared<TextInputManager>(U"12");
    editor->set_cursor_pos(0);
    TextInputVisualizer field(editor, font.get(), true, {0, 0, 0}, 300, 3, red);
    field.set_cursor_visible(true);
    SDL_Surface* image = field.surface();
    for (int y = 0; y < std::min(font_height(), image->h); ++y) {
        // The bar is drawn over the first character, not beside it: the text does not move aside
        // for the cursor, so all three columns must be solid red.
        for (int dx = 0; dx < 3; ++dx) ASSERT_TRUE(is_bar_pixel(image, dx, y, red)) << dx << "," << y;
        ASSERT_FALSE(is_bar_pixel(image, 3, y, red)) << y;
    }
}

TEST_F(InputField, TheBarGoesByCharactersAcrossMultiByteText) {
    auto editor = std::make_shared<TextInputManager>(U"4€ü2");
    // Three characters are six bytes here, 1 + 3 + 2. A cut after three bytes would fall inside
    // the € and give the measuring call broken text.
    editor->set_cursor_pos(3);
    TextInputVisualizer field(editor, font.get(), true, {0, 0, 0}, 300, 5, red);
    field.set_cursor_visible(true);
    SDL_Surface* image = field.surface();
    const int x = width_of(U"4€ü");
    EXPECT_EQ(image->w, width_of(U"4€ü2 ") + 5);
    for (int dx = 0; dx < 5; ++dx) EXPECT_TRUE(is_bar_pixel(image, x + dx, 0, red)) << dx;
    EXPECT_FALSE(is_bar_pixel(image, x - 1, 0, red));
    EXPECT_FALSE(is_bar_pixel(image, x + 5, 0, red));
}

TEST_F(InputField, AntialiasedTextKeepsItsAlphaAndColour) {
    auto editor = std::make_shared<TextInputManager>(U"88");
    TextInputVisualizer field(editor, font.get(), true, blue);
    SDL_Surface* image = field.surface();
    int opaque = 0;
    for (int y = 0; y < image->h; ++y)
        for (int x = 0; x < image->w; ++x) {
            const Uint8 a = testing::alpha_at(image, x, y);
            if (a == 0) continue;
            // Antialiasing shows in the alpha alone: a faint edge pixel still has the exact font
            // colour, which lets the image be blended onto any background.
            ASSERT_EQ(testing::pixel_at(image, x, y), blue) << x << "," << y;
            opaque += a == 255;
        }
    EXPECT_GT(opaque, 0);
    // The space and the room for the bar stay transparent.
    for (int y = 0; y < image->h; ++y)
        for (int x = width_of(U"88") + 1; x < image->w; ++x) ASSERT_EQ(testing::alpha_at(image, x, y), 0) << x;
}

TEST_F(InputField, TextWithoutAntialiasIsFullyOpaqueOrFullyTransparent) {
    auto editor = std::make_shared<TextInputManager>(U"37");
    TextInputVisualizer field(editor, font.get(), false, blue);
    SDL_Surface* image = field.surface();
    EXPECT_EQ(image->w, width_of(U"37 ") + 3);
    int opaque = 0;
    for (int y = 0; y < image->h; ++y)
        for (int x = 0; x < image->w; ++x) {
            const Uint8 a = testing::alpha_at(image, x, y);
            // Without antialiasing there are no partly covered edge pixels, so every pixel is
            // either ink or nothing.
            ASSERT_TRUE(a == 0 || a == 255) << int(a) << " at " << x << "," << y;
            if (a == 255) {
                ASSERT_EQ(testing::pixel_at(image, x, y), blue);
                ++opaque;
            }
        }
    EXPECT_GT(opaque, 0);
}

TEST_F(InputField, RendersOnlyOnRequestAndOnceForManyWrites) {
    TextInputVisualizer field(std::make_shared<TextInputManager>(U"5"), font.get());
    SDL_Surface* first = field.surface();
    // The same pointer means that the image was kept, not rendered again.
    EXPECT_EQ(field.surface(), first);
    EXPECT_FALSE(field.rerender_required());
    field.set_font_color({10, 20, 30});
    field.set_font_color({40, 50, 60});
    field.set_font_color(blue);
    EXPECT_TRUE(field.rerender_required());
    SDL_Surface* second = field.surface();
    // A different address proves a new image only if that image is made while the old one still
    // exists; were the old one freed first, its address could be handed out again.
    EXPECT_NE(second, first);
    EXPECT_FALSE(field.rerender_required());
    EXPECT_EQ(field.surface(), second);
    // An update with nothing to do renders nothing either.
    after(field, 16);
    EXPECT_FALSE(field.rerender_required());
    EXPECT_EQ(field.surface(), second);
}

TEST_F(InputField, EachPictureChangingWriteRequestsARender) {
    TextInputVisualizer field(nullptr, font.get());
    // Renders first to clear any earlier request, so that what is seen afterwards comes from this
    // one write. The ASSERT leaves only the lambda; the checks after it still run.
    auto check = [&](const char* what, auto&& write, bool requests) {
        field.surface();
        ASSERT_FALSE(field.rerender_required());
        write();
        EXPECT_EQ(field.rerender_required(), requests) << what;
    };
    check("antialias", [&] { field.set_antialias(false); }, true);
    check("font_color", [&] { field.set_font_color(red); }, true);
    // The same font is written again and still requests a render: the setter does not compare old
    // and new.
    check("font_object", [&] { field.set_font_object(font.get()); }, true);
    check("cursor_visible", [&] { field.set_cursor_visible(true); }, true);
    check("cursor_width", [&] { field.set_cursor_width(7); }, true);
    check("cursor_color", [&] { field.set_cursor_color(blue); }, true);
    // The interval is not part of the picture. The two writes after it do change the text, yet
    // request nothing either: the new text is drawn when something else, such as a key press, asks
    // for a render.
    check("cursor_blink_interval", [&] { field.set_cursor_blink_interval(100); }, false);
    check("value", [&] { field.set_value(U"123"); }, false);
    check("manager", [&] { field.set_manager(std::make_shared<TextInputManager>(U"9")); }, false);
    EXPECT_FALSE(field.antialias());
    EXPECT_EQ(field.font_color(), red);
    EXPECT_EQ(field.font_object(), font.get());
    EXPECT_TRUE(field.cursor_visible());
    EXPECT_EQ(field.cursor_width(), 7);
    EXPECT_EQ(field.cursor_color(), blue);
    EXPECT_EQ(field.cursor_blink_interval(), 100);
    EXPECT_EQ(field.value(), U"9");
}

TEST_F(InputField, TheValueAndTheManagerAreTheEditors) {
    auto editor = std::make_shared<TextInputManager>(U"abc");
    TextInputVisualizer field(editor, font.get());
    EXPECT_EQ(field.manager(), editor);
    EXPECT_EQ(field.value(), U"abc");
    editor->set_cursor_pos(2);
    // The cursor was at 2 and "x" has one character, so it is clamped to 1.
    field.set_value(U"x");  // the editor's own rule: the cursor goes to the end
    EXPECT_EQ(editor->value(), U"x");
    EXPECT_EQ(editor->cursor_pos(), 1);
    auto other = std::make_shared<TextInputManager>(U"zz");
    field.set_manager(other);
    EXPECT_EQ(field.manager(), other);
    EXPECT_EQ(field.value(), U"zz");
    // Typing goes to the editor set last and leaves the earlier one alone; the field keeps no text
    // of its own.
    after(field, 1, {typed(U"q")});
    EXPECT_EQ(other->value(), U"zzq");
    EXPECT_EQ(editor->value(), U"x");
}

TEST_F(InputField, WithoutAManagerItMakesOneThatAcceptsEverything) {
    TextInputVisualizer field(nullptr, font.get());
    ASSERT_TRUE(field.manager());
    EXPECT_EQ(field.value(), U"");
    // Thirty characters, twice the game's limit, show that the editor made by the field does not
    // carry that limit.
    after(field, 1, {typed(std::u32string(30, U'1'))});
    EXPECT_EQ(field.value().size(), 30u);
}

TEST_F(InputField, HasTheDefaults) {
    TextInputVisualizer field(nullptr, font.get());
    EXPECT_TRUE(field.antialias());
    EXPECT_EQ(field.font_color(), (Colour{0, 0, 0}));
    EXPECT_EQ(field.cursor_blink_interval(), 300);
    EXPECT_FALSE(field.cursor_visible());
    EXPECT_EQ(field.last_blink_toggle(), 0);
    EXPECT_EQ(field.cursor_width(), 3);
    EXPECT_EQ(field.cursor_color(), (Colour{0, 0, 0}));
    EXPECT_TRUE(field.rerender_required());
}

TEST_F(InputField, TheNineteenthUpdateSixteenMillisecondsApartToggles) {
    TextInputVisualizer field(nullptr, font.get());
    field.surface();
    for (int i = 1; i <= 18; ++i) {
        after(field, 16);
        EXPECT_EQ(field.last_blink_toggle(), 16 * i);
        EXPECT_FALSE(field.cursor_visible());
        EXPECT_FALSE(field.rerender_required());
    }
    // After 18 updates 18 × 16 = 288 ms have gathered, not yet over 300. This one makes 304, so
    // the cursor toggles and 304 - 300 = 4 ms are carried over.
    after(field, 16);
    EXPECT_TRUE(field.cursor_visible());
    EXPECT_EQ(field.last_blink_toggle(), 4);
    EXPECT_TRUE(field.rerender_required());
}

TEST_F(InputField, AGatheredTimeOfExactlyTheIntervalDoesNotToggle) {
    TextInputVisualizer field(nullptr, font.get());
    after(field, 150);
    after(field, 150);
    // The comparison is strict: 300 is not more than 300. One millisecond later 301 toggles and
    // leaves 1.
    EXPECT_EQ(field.last_blink_toggle(), 300);
    EXPECT_FALSE(field.cursor_visible());
    after(field, 1);
    EXPECT_TRUE(field.cursor_visible());
    EXPECT_EQ(field.last_blink_toggle(), 1);
    // And back again once more than another interval has gathered.
    after(field, 299);
    EXPECT_EQ(field.last_blink_toggle(), 300);
    EXPECT_TRUE(field.cursor_visible());
    // An update in which no time has passed must not toggle either while exactly 300 is gathered;
    // the next 2 ms make 302 and leave 2.
    after(field, 0);
    EXPECT_TRUE(field.cursor_visible());
    after(field, 2);
    EXPECT_FALSE(field.cursor_visible());
    EXPECT_EQ(field.last_blink_toggle(), 2);
}

TEST_F(InputField, ALongGapTogglesOnceAndKeepsTheRemainder) {
    TextInputVisualizer field(nullptr, font.get());
    after(field, 50);
    after(field, 5000);
    EXPECT_TRUE(field.cursor_visible());  // one toggle, not sixteen
    // 5050 holds sixteen whole intervals, 4800, and leaves 250. Sixteen toggles, an even number,
    // would have ended with the cursor hidden again.
    EXPECT_EQ(field.last_blink_toggle(), (50 + 5000) % 300);
}

TEST_F(InputField, TheFirstUpdateCountsFromWhenTheFieldWasMade) {
    fake.ticks.ms = 7000;
    TextInputVisualizer field(nullptr, font.get());
    // 350 ms after the field was made: one toggle and 50 left. Counted from tick 0, the 7350 ms
    // would have left 150.
    fake.ticks.ms = 7350;
    field.update({});
    EXPECT_TRUE(field.cursor_visible());
    EXPECT_EQ(field.last_blink_toggle(), 50);
}

TEST_F(InputField, TheBlinkClockSurvivesTheTickCountWrappingAround) {
    // This is 100 ticks before the count wraps to 0, so up to tick 150 it is 100 + 150 = 250. An
    // unsigned 32-bit subtraction gives just that; in a wider or signed type the difference would
    // come out hugely negative.
    fake.ticks.ms = UINT32_MAX - 99;
    TextInputVisualizer field(nullptr, font.get());
    fake.ticks.ms = 150;  // 250 ms later
    field.update({});
    EXPECT_EQ(field.last_blink_toggle(), 250);
    EXPECT_FALSE(field.cursor_visible());
}

TEST_F(InputField, AKeyPressWinsOverAToggleInTheSameUpdate) {
    TextInputVisualizer field(nullptr, font.get());
    field.set_cursor_visible(true);
    // Together with the 16 ms below this makes 306, enough for a toggle. The press nevertheless
    // leaves the cursor visible and the gathered time at 0, not at the remainder of 6.
    after(field, 290);
    // Clears the request left by the writes above, so that the one checked at the end comes from
    // the update.
    field.surface();
    after(field, 16, {key("left shift")});  // would toggle to hidden
    EXPECT_TRUE(field.cursor_visible());
    EXPECT_EQ(field.last_blink_toggle(), 0);
    EXPECT_TRUE(field.rerender_required());
}

TEST_F(InputField, AnyKeyPressShowsTheCursorAndRestartsTheBlink) {
    auto editor = std::make_shared<TextInputManager>(std::u32string(15, U'1'), at_most_15_characters);
    TextInputVisualizer field(editor, font.get());
    // Four presses that leave the text as it is, each for another reason: a named key without
    // effect, a key without text, a refused character and a move to where the cursor already
    // stands.
    for (const KeyPress& k : {key("return"), key("left shift"), typed(U"2") /* a refused 16th */, key("end")}) {
        // Hides the cursor again after the previous turn and sets the gathered time to 0. The two
        // steps of 100 ms then stay below 300, so it is the press and not a toggle that shows the
        // cursor.
        field.set_cursor_visible(false);
        after(field, 100);
        field.surface();
        after(field, 100, {OtherEvent{}, k, QuitRequest{}});
        EXPECT_TRUE(field.cursor_visible()) << k.name;
        EXPECT_EQ(field.last_blink_toggle(), 0) << k.name;
        EXPECT_TRUE(field.rerender_required()) << k.name;
        EXPECT_EQ(field.value(), std::u32string(15, U'1'));
    }
}

TEST_F(InputField, OtherEventsNeitherShowTheCursorNorRestartTheBlink) {
    TextInputVisualizer field(nullptr, font.get());
    field.surface();
    after(field, 100, {QuitRequest{}, OtherEvent{}});
    EXPECT_FALSE(field.cursor_visible());
    EXPECT_EQ(field.last_blink_toggle(), 100);
    EXPECT_FALSE(field.rerender_required());
}

TEST_F(InputField, WritingCursorVisibleRestartsTheBlink) {
    TextInputVisualizer field(nullptr, font.get());
    after(field, 250);
    // The cursor was hidden already, yet the write still restarts the count. Without that, 250 +
    // 250 = 500 ms would have toggled it.
    field.set_cursor_visible(false);
    EXPECT_EQ(field.last_blink_toggle(), 0);
    after(field, 250);
    EXPECT_FALSE(field.cursor_visible());
}

TEST_F(InputField, ANewBlinkIntervalAppliesFromTheNextUpdateWithoutARender) {
    TextInputVisualizer field(nullptr, font.get());
    after(field, 120);
    field.surface();
    // The 120 ms gathered already exceed the new interval, but the setter itself toggles nothing.
    // The next update finds 130, toggles once and keeps 30.
    field.set_cursor_blink_interval(100);
    EXPECT_FALSE(field.rerender_required());
    EXPECT_FALSE(field.cursor_visible());
    after(field, 10);  // 130 > 100
    EXPECT_TRUE(field.cursor_visible());
    EXPECT_EQ(field.last_blink_toggle(), 30);
}

TEST_F(InputField, OnlyAChangeOfTheTextDuringUpdateIsNoticed) {
    auto editor = std::make_shared<TextInputManager>(U"12");
    TextInputVisualizer field(editor, font.get());
    field.surface();
    // The update compares the text before and after its own editing, so a change made between two
    // updates is not seen as one.
    field.set_value(U"");  // written from outside: no request, not noticed by the next update
    after(field, 10);
    EXPECT_FALSE(field.rerender_required());
    // Changes made by the editor within update are noticed (the key press requests one anyway).
    after(field, 10, {typed(U"7")});
    EXPECT_TRUE(field.rerender_required());
    EXPECT_EQ(field.value(), U"7");
}

TEST_F(InputField, TheImageOfAReadStaysUsableUntilTheNextRender) {
    TextInputVisualizer field(std::make_shared<TextInputManager>(U"1"), font.get());
    SDL_Surface* image = field.surface();
    const int w = image->w;
    after(field, 10, {typed(U"2")});
    // update renders nothing: the old image is still there to draw.
    EXPECT_EQ(image->w, w);
    // Reads the pixels and not just the width, so that an image freed too early has a chance to
    // show. The last column is room kept for the bar, which is not drawn here, so it is
    // transparent.
    EXPECT_EQ(testing::alpha_at(image, image->w - 1, 0), 0);
    // This renders anew and ends the life of the earlier image; the old pointer must not be used
    // from here on.
    SDL_Surface* fresh = field.surface();
    EXPECT_EQ(fresh->w, width_of(U"12 ") + 3);
}

TEST_F(InputField, TypingShowsTheNewTextAndTheBarAfterIt) {
    TextInputVisualizer field(std::make_shared<TextInputManager>(U"", at_most_15_characters), font.get(), true,
                              {0, 0, 0}, 300, 3, red);
    field.surface();
    // Leaves "42" with the cursor at 1. The presses have also shown the cursor, so no write of its
    // visibility is needed before looking for the bar.
    after(field, 16, {typed(U"4"), typed(U"2"), key("left")});
    SDL_Surface* image = field.surface();
    EXPECT_EQ(image->w, width_of(U"42 ") + 3);
    const int x = width_of(U"4");
    for (int dx = 0; dx < 3; ++dx) EXPECT_TRUE(is_bar_pixel(image, x + dx, 0, red));
    EXPECT_FALSE(is_bar_pixel(image, width_of(U"42"), 0, red));
}

TEST_F(InputField, ANewCursorWidthWidensTheImageAndTheBar) {
    TextInputVisualizer field(std::make_shared<TextInputManager>(U"1"), font.get(), true, {0, 0, 0}, 300, 3, red);
    field.set_cursor_visible(true);
    // Two writes before one read: the image is rendered once, with the bar both visible and 8
    // wide.
    field.set_cursor_width(8);
    SDL_Surface* image = field.surface();
    EXPECT_EQ(image->w, width_of(U"1 ") + 8);
    const int x = width_of(U"1");
    for (int dx = 0; dx < 8; ++dx) EXPECT_TRUE(is_bar_pixel(image, x + dx, 1, red)) << dx;
    if (x + 8 < image->w) {
        EXPECT_FALSE(is_bar_pixel(image, x + 8, 1, red));
    }
}

TEST_F(InputField, WithoutAFontItOpensTheGamesFontFromTheWorkingDirectory) {
    // Has to come before the change of directory below, because the path is resolved against the
    // current one.
    const fs::path source = test_font_path();
    // The process id keeps test runs that go on at the same time out of each other's directories.
    const fs::path dir = fs::temp_directory_path() / ("brimvale_text_input_" + std::to_string(::getpid()));
    fs::create_directories(dir / "assets");
    fs::copy_file(source, dir / "assets" / "Minecraft.ttf", fs::copy_options::overwrite_existing);
    {
        testing::ScopedWorkingDir here(dir);
        TextInputVisualizer field;
        ASSERT_NE(field.font_object(), nullptr);
        // The field's own font cannot be asked for its size, so its height is compared with that
        // of the same file opened at 25.
        FontPtr same(TTF_OpenFont("assets/Minecraft.ttf", 25));
        ASSERT_TRUE(same);
        EXPECT_EQ(TTF_FontHeight(field.font_object()), TTF_FontHeight(same.get()));
        EXPECT_EQ(field.surface()->h, TTF_FontHeight(same.get()));
    }
    fs::remove_all(dir);
}

TEST_F(InputField, WithoutAFontAndWithoutTheGamesFontItFailsNamingTheFile) {
    const fs::path dir = fs::temp_directory_path() / ("brimvale_text_input_empty_" + std::to_string(::getpid()));
    {
        testing::ScopedWorkingDir here(dir);
        // Caught by hand because the message matters as well as the type; the line after the
        // constructor is reached only if nothing was thrown.
        try {
            TextInputVisualizer field;
            ADD_FAILURE() << "no FatalError";
        } catch (const FatalError& e) {
            // In the system's own way of writing paths ("assets\Minecraft.ttf" on Windows).
            const std::string named = platform::utf8_of(fs::path("assets") / "Minecraft.ttf");
            EXPECT_NE(std::string(e.what()).find(named), std::string::npos) << e.what();
        }
    }
    fs::remove_all(dir);
}

// Whatever the player types, the field never ends the game: text the font
// library can neither draw nor measure shows as an empty line with the bar at its start.
TEST_F(InputField, TextTheFontCannotMeasureShowsAnEmptyLineWithTheBarAtTheStart) {
    // A font that opens but has no outlines, so the failure comes when text is measured or drawn
    // and not when the font is loaded.
    const fs::path damaged = fs::temp_directory_path() / ("brimvale_no_outlines_" + std::to_string(::getpid()) + ".ttf");
    testing::write_font_without_outlines(damaged);
    // Removed once the font is closed: Windows removes no file that is open.
    const struct RemovedAtEnd {
        fs::path path;
        ~RemovedAtEnd() {
            // With an error code the removal reports a failure instead of throwing; an exception
            // leaving a destructor would end the whole test program.
            std::error_code ignored;
            fs::remove(path, ignored);
        }
    } remover{damaged};
    FontPtr broken(TTF_OpenFont(platform::utf8_of(damaged).c_str(), 48));
    ASSERT_TRUE(broken) << TTF_GetError();
    int w = 0;
    // Makes sure of the premise: if the font library could measure with this font, the rest would
    // test an ordinary field.
    ASSERT_NE(TTF_SizeUTF8(broken.get(), "12", &w, nullptr), 0) << "the damaged font still measures";

    TextInputVisualizer field(std::make_shared<TextInputManager>(U"12"), broken.get(), true, {0, 0, 0}, 300, 3, red);
    field.set_cursor_visible(true);
    SDL_Surface* image = nullptr;
    ASSERT_NO_THROW(image = field.surface());
    // With no rendered line to take a height from, the image gets the font's own.
    EXPECT_EQ(image->h, TTF_FontHeight(broken.get()));
    // The cursor stands after "12", but the width to its left cannot be measured and counts as 0,
    // so the bar covers columns 0 to 2; the first and the last of them are checked.
    EXPECT_TRUE(is_bar_pixel(image, 0, 1, red));
    EXPECT_TRUE(is_bar_pixel(image, 2, 1, red));
}

}  // namespace
}  // namespace brimvale
