// Made by tools/make_assets/voices.py from its table of voice lines: edit that table, not this
// file, so that a line and its subtitle cannot drift apart.
#include "subtitles.h"

namespace brimvale {

namespace {

// Each row pairs the path a line is played from with the words shown for it. subtitle_for compares
// the whole path exactly and takes the first match, so a row whose folder, case or extension
// differs from the played path is not found and the sound shows no words. A SubtitleTrack keeps a
// view of the text it found, which stays valid because the string literals live as long as the
// program.
constexpr SubtitleText texts[] = {
    {"sounds/UH_YOU_SUCK.wav", "Uhhhh... you suck!"},
    {"sounds/BUZZER.wav", "[Buzzer]"},
    {"sounds/TRY_AGAIN.wav", "Nope. Try again."},
    {"sounds/SO_WRONG_IDIOT.wav", "So wrong, you idiot!"},
    {"sounds/COUNT_FEET.wav", "Just count the feet, and divide by four!"},
    {"sounds/DRUNK.wav", "Are you drunk? Go home, you're drunk."},
    {"sounds/SOCIETY.wav", "And people like you are part of society."},
    {"sounds/ARE_YOU_DUMB_THIS_IS_NOT_EVEN_A_NUMBER.wav", "Are you dumb? This is not even a number!"},
    {"sounds/DO_YOU_TRY.wav", "Do you even try?"},
    {"sounds/NORMAL_PEOPLE_NUMBERS.wav", "Normal people type numbers here."},
    {"sounds/TEACH_COUNTING.wav", "Should I teach you counting? One. Two. Three."},
    {"sounds/YOUR_MUM_IS_SO_SLOW.wav", "Your mum is so slow... and so are you."},
    {"sounds/CONCENTRATE.wav", "Concentrate! Con, cen, trate!"},
    {"sounds/SO_SLOW.wav", "Sooo... slooow..."},
    {"sounds/DIE_STUPIDITY.wav", "I am dying of your stupidity."},
    {"sounds/SO_CLOSE.wav", "Ooh, so close!"},
    {"sounds/START_DOUBTING.wav", "Now you start doubting yourself, don't you?"},
    {"sounds/PICTURE_QUESTION.wav", "Oh, how lovely. Do you want to take a picture?"},
    {"sounds/DEAD_GOAT.wav", "Oops. You counted so hard, a goat died."},
    {"sounds/WIN_GOAT.wav", "[Fanfare, then a goat bleats]"},
    {"sounds/LEVEL_PROGRESSION_0.wav", "Fine. Back to normal."},
    {"sounds/LEVEL_PROGRESSION_1.wav", "Let me make it easier for you, sweetie."},
    {"sounds/LEVEL_PROGRESSION_2.wav", "Too easy? Now it gets much harder!"},
    {"sounds/YES_PICTURE.wav", "Say cheese! [Camera clicks]"},
    {"sounds/NO_PICTURE.wav", "Fine. No picture for you."},
};

}  // namespace

// The span gives other source files access to the table, which the unnamed namespace hides from
// them. It holds no rows itself, so the array must outlive it, as a namespace-scope array does.
// The extern declaration in subtitles.h must be seen first: a const object at namespace scope
// would otherwise be private to this file.
const std::span<const SubtitleText> subtitle_texts{texts};

}  // namespace brimvale
