#include "reaction.h"

#include "counting_objects.h"
#include "platform/seams.h"

#include <cassert>
#include <vector>

namespace brimvale {

bool ask_picture_question = false;
bool deadSheep = false;
bool win = false;

namespace {

using Lines = std::vector<std::string>;

// Each reaction's voice lines. Picks are uniform and independent, so the same
// line may well come twice in a row, as chance has it.
const Lines wrong_number_lines{
    "sounds/UH_YOU_SUCK.wav", "sounds/BUZZER.wav", "sounds/TRY_AGAIN.wav", "sounds/SO_WRONG_IDIOT.wav",
    "sounds/COUNT_FEET.wav",  "sounds/DRUNK.wav",  "sounds/SOCIETY.wav",
};
const Lines no_number_lines{
    "sounds/ARE_YOU_DUMB_THIS_IS_NOT_EVEN_A_NUMBER.wav",
    "sounds/DO_YOU_TRY.wav",
    "sounds/NORMAL_PEOPLE_NUMBERS.wav",
    "sounds/TEACH_COUNTING.wav",
};
const Lines timeout_lines{
    "sounds/YOUR_MUM_IS_SO_SLOW.wav",
    "sounds/CONCENTRATE.wav",
    "sounds/SO_SLOW.wav",
    "sounds/DIE_STUPIDITY.wav",
};
const Lines correct_lines{"sounds/SO_CLOSE.wav", "sounds/START_DOUBTING.wav"};
const Lines picture_lines{"sounds/PICTURE_QUESTION.wav"};
const Lines dead_goat_lines{"sounds/DEAD_GOAT.wav"};
const std::string winning_line = "sounds/WIN_GOAT.wav";

// One uniform draw picks the line, which is read afresh and played at once:
// nothing is cached, and the reaction keeps no hold on it.
void play_one_of(const Lines& lines) { platform::play_file(platform::random().pick(lines)); }

// "sounds/LEVEL_PROGRESSION_<version>.wav"; only versions 0, 1 and 2 exist.
std::string progression_line(int version) {
    assert(version >= 0);
    return "sounds/LEVEL_PROGRESSION_" + std::to_string(version) + ".wav";
}

}  // namespace

SpriteGroup* WrongNumber::execute() {
    play_one_of(wrong_number_lines);
    return nullptr;
}

SpriteGroup* NoNumber::execute() {
    play_one_of(no_number_lines);
    return nullptr;
}

SpriteGroup* Timeout::execute() {
    play_one_of(timeout_lines);
    return nullptr;
}

// The "reward" for counting right: one more goat, so the count is wrong again.
SpriteGroup* Correct::execute() {
    _allObjects.add(generateHerd(1));
    play_one_of(correct_lines);
    return &_allObjects;
}

// The line is loaded here, so a correct answer needs it even when this
// reaction is not the one that gets executed.
CorrectPicture::CorrectPicture(SpriteGroup& all_objects)
    : _soundFile(platform::random().pick(picture_lines)),
      _failureSound(platform::sound().load(_soundFile)),
      _allObjects(all_objects) {}

// The question is asked aloud first; the shell then waits for y or n.
SpriteGroup* CorrectPicture::execute() {
    platform::sound().play(_failureSound);
    ask_picture_question = true;
    return &_allObjects;
}

DeadSheep::DeadSheep(SpriteGroup& all_objects)
    : _soundFile(platform::random().pick(dead_goat_lines)),
      _failureSound(platform::sound().load(_soundFile)),
      _allObjects(all_objects) {}

// No goat is touched: the shell shows its dying goat dead while the flag is up.
SpriteGroup* DeadSheep::execute() {
    deadSheep = true;
    platform::sound().play(_failureSound);
    return &_allObjects;
}

SpriteGroup* Winning::execute() {
    win = true;
    platform::play_file(winning_line);
    return nullptr;
}

LevelProgression::LevelProgression(int version) : _failureSound(platform::sound().load(progression_line(version))) {}

SpriteGroup* LevelProgression::execute() {
    platform::sound().play(_failureSound);
    return nullptr;
}

}  // namespace brimvale
