// The level: how many goats a turn has, the ten-second countdown, judging the
// player's answer, the run's tallies and the switch of difficulty. These are
// the game's rules: they read the clock and the random source through the
// platform's seams and never see SDL.
#pragma once

#include <cstdint>
#include <string>

namespace brimvale {

// The herd in the pen (counting_objects.h). The level only hands it on to the
// reaction that may add a goat to it.
class SpriteGroup;

// How an answer is judged.
enum class AnswerKind { not_a_number, binary, correct, wrong };

// Not a number: empty, or any character that is not a decimal digit (of any
// script). Binary: exactly `amount` in base 2 with ASCII 0 and 1, no leading
// zeros. Correct: the digits' decimal value equals `amount`, exactly, for any
// length. Otherwise wrong.
AnswerKind judge_answer(const std::u32string& answer, int amount);

// What the game shell drives a level through. Every operation does nothing here.
class LevelInterface {
public:
    virtual ~LevelInterface() = default;
    virtual void start() {}
    virtual bool is_started() const { return false; }
    virtual int check_time_left() { return 0; }
    virtual SpriteGroup& register_answer(const std::u32string& answer, SpriteGroup& all_objects) {
        (void)answer;
        return all_objects;
    }
    virtual int get_amount_of_objects() const { return 0; }
    virtual bool is_stopped() const { return false; }
    virtual std::string get_question() const { return {}; }
    virtual void reset() {}

private:
    void on_wrong_number() {}
    void on_no_number() {}
    void on_timeout() {}
    void on_correct_answer(SpriteGroup&) {}
    void on_winning() {}
    bool check_for_level_progression() { return false; }
    void on_level_progression() {}
};

class GoatLevel final : public LevelInterface {
public:
    // Draws the first turn's count; the countdown waits for start().
    GoatLevel(std::string question, int difficulty);

    void start() override;
    bool is_started() const override;
    // Whole seconds left in the turn; the call that finds the time used up
    // stops the turn and runs the time-out's reaction.
    int check_time_left() override;
    SpriteGroup& register_answer(const std::u32string& answer, SpriteGroup& all_objects) override;
    int get_amount_of_objects() const override;
    bool is_stopped() const override;
    std::string get_question() const override;
    void reset() override;
    int get_number_correct() const { return number_correct; }

    std::u32string answer;
    std::string question;
    int difficulty;
    int number_correct = 0;
    int number_incorrect = 0;

private:
    void on_wrong_number();
    void on_no_number();
    void on_timeout();
    SpriteGroup& on_correct_answer(SpriteGroup& all_objects);
    void on_winning();
    bool check_for_level_progression() const;
    void on_level_progression();
    // Counts an incorrect outcome; true when it was a fifth one, whose
    // progression line then takes the place of the outcome's own.
    bool count_incorrect();
    int draw_amount() const;

    std::int64_t _startLevelTime = -1;
    std::int64_t _stopLevelTime = -1;
    int _amountOfObjects = 0;
    int _initialTimer = 10;
};

}  // namespace brimvale
