#include "level.h"

#include "platform/seams.h"
#include "reaction.h"

#include <unicode/uchar.h>

#include <array>
#include <cassert>

namespace brimvale {

namespace {

// `amount` in base 2 with the ASCII digits, most significant first, no leading zeros.
std::u32string in_binary(int amount) {
    std::u32string digits;
    auto rest = static_cast<unsigned>(amount);
    do {
        digits.insert(digits.begin(), rest % 2 == 1 ? U'1' : U'0');
        rest /= 2;
    } while (rest != 0);
    return digits;
}

bool is_decimal_digit(char32_t c) { return u_charType(static_cast<UChar32>(c)) == U_DECIMAL_DIGIT_NUMBER; }

// The digits' values as ASCII, leading zeros dropped (all zeros leave "0"), so
// that a number of any length compares exactly, without overflow.
std::string decimal_value(const std::u32string& digits) {
    std::string value;
    for (const char32_t c : digits) {
        const auto digit = static_cast<char>('0' + u_charDigitValue(static_cast<UChar32>(c)));
        if (value == "0") value.clear();
        value += digit;
    }
    return value;
}

}  // namespace

AnswerKind judge_answer(const std::u32string& answer, int amount) {
    // Digits of any script count (Devanagari one and five make fifteen);
    // anything else, even a sign or a space, makes the whole text not a number.
    if (answer.empty()) return AnswerKind::not_a_number;
    for (const char32_t c : answer)
        if (!is_decimal_digit(c)) return AnswerKind::not_a_number;
    // The winning answer is the count in binary, written exactly so: "0101" for
    // five is read as a (wrong) decimal number instead.
    if (answer == in_binary(amount)) return AnswerKind::binary;
    if (decimal_value(answer) == std::to_string(amount)) return AnswerKind::correct;
    return AnswerKind::wrong;
}

GoatLevel::GoatLevel(std::string question_, int difficulty_) : question(std::move(question_)), difficulty(difficulty_) {
    _amountOfObjects = draw_amount();
}

// Higher difficulties widen the range as well as raising it.
int GoatLevel::draw_amount() const { return platform::random().uniform(10 * difficulty + 5, 20 * difficulty + 10); }

void GoatLevel::start() { _startLevelTime = platform::wall_clock().now_seconds(); }

bool GoatLevel::is_started() const { return _startLevelTime != -1; }

bool GoatLevel::is_stopped() const { return _stopLevelTime != -1; }

int GoatLevel::check_time_left() {
    // Before the first start the whole countdown is still ahead.
    if (!is_started()) return _initialTimer;
    // A stopped turn keeps showing what was left when it stopped.
    if (is_stopped()) return _initialTimer - static_cast<int>(_stopLevelTime - _startLevelTime);
    const std::int64_t now = platform::wall_clock().now_seconds();
    const std::int64_t elapsed = now - _startLevelTime;
    if (elapsed < _initialTimer) return _initialTimer - static_cast<int>(elapsed);
    _stopLevelTime = now;
    on_timeout();
    return 0;
}

SpriteGroup& GoatLevel::register_answer(const std::u32string& answer_, SpriteGroup& all_objects) {
    // The turn stops before the text is looked at; an answer to a turn that
    // has already stopped moves the stop to now. One given before the
    // countdown started (typed while the first frame was on its way) comes
    // with the whole countdown left.
    if (!is_started()) start();
    _stopLevelTime = platform::wall_clock().now_seconds();
    answer = answer_;
    switch (judge_answer(answer, _amountOfObjects)) {
        case AnswerKind::not_a_number:
            on_no_number();
            break;
        case AnswerKind::binary:
            on_winning();
            break;
        case AnswerKind::correct:
            return on_correct_answer(all_objects);
        case AnswerKind::wrong:
            on_wrong_number();
            break;
    }
    return all_objects;
}

int GoatLevel::get_amount_of_objects() const { return _amountOfObjects; }

std::string GoatLevel::get_question() const { return question; }

void GoatLevel::reset() {
    _startLevelTime = -1;
    _stopLevelTime = -1;
    answer.clear();
    _amountOfObjects = draw_amount();
    start();
}

bool GoatLevel::count_incorrect() {
    ++number_incorrect;
    if (!check_for_level_progression()) return false;
    on_level_progression();
    return true;
}

void GoatLevel::on_wrong_number() {
    if (!count_incorrect()) WrongNumber().execute();
}

void GoatLevel::on_no_number() {
    if (!count_incorrect()) NoNumber().execute();
}

void GoatLevel::on_timeout() {
    if (!count_incorrect()) Timeout().execute();
}

// A correct count is never simply praised. All three twists are made before
// one is drawn, so the picture question's and the dead goat's lines are both
// loaded on every correct answer.
SpriteGroup& GoatLevel::on_correct_answer(SpriteGroup& all_objects) {
    ++number_correct;
    Correct more_goats(all_objects);
    CorrectPicture picture(all_objects);
    DeadSheep dead_goat(all_objects);
    const std::array<ReactionInterface*, 3> twists{&more_goats, &picture, &dead_goat};
    SpriteGroup* herd = twists[static_cast<std::size_t>(platform::random().uniform(0, 2))]->execute();
    assert(herd == &all_objects);
    return *herd;
}

void GoatLevel::on_winning() { Winning().execute(); }

bool GoatLevel::check_for_level_progression() const { return number_incorrect != 0 && number_incorrect % 5 == 0; }

// Every fifth miss switches the difficulty in a cycle: easy, very hard, normal.
// It takes effect with the next turn's count; this turn's goats stay.
void GoatLevel::on_level_progression() {
    static constexpr std::array<int, 3> difficulty_by_step{1, 0, 10};
    const int step = (number_incorrect / 5) % 3;
    difficulty = difficulty_by_step[static_cast<std::size_t>(step)];
    LevelProgression(step).execute();
}

}  // namespace brimvale
