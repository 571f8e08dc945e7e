// The goat level: judging answers, the outcomes and their voice lines, the
// countdown on a fake clock, the herd size and the difficulty cycle.
#include "counting_objects.h"
#include "level.h"
#include "reaction.h"
#include "support.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <memory>
#include <optional>

namespace brimvale {
namespace {

using testing::FakePlatform;
using testing::ScopedWorkingDir;
using testing::SdlWithWindow;
using testing::TempPng;
using Lines = std::vector<std::string>;

const Lines every_voice_line{"sounds/UH_YOU_SUCK.wav",
                             "sounds/BUZZER.wav",
                             "sounds/TRY_AGAIN.wav",
                             "sounds/SO_WRONG_IDIOT.wav",
                             "sounds/COUNT_FEET.wav",
                             "sounds/DRUNK.wav",
                             "sounds/SOCIETY.wav",
                             "sounds/ARE_YOU_DUMB_THIS_IS_NOT_EVEN_A_NUMBER.wav",
                             "sounds/DO_YOU_TRY.wav",
                             "sounds/NORMAL_PEOPLE_NUMBERS.wav",
                             "sounds/TEACH_COUNTING.wav",
                             "sounds/YOUR_MUM_IS_SO_SLOW.wav",
                             "sounds/CONCENTRATE.wav",
                             "sounds/SO_SLOW.wav",
                             "sounds/DIE_STUPIDITY.wav",
                             "sounds/SO_CLOSE.wav",
                             "sounds/START_DOUBTING.wav",
                             "sounds/PICTURE_QUESTION.wav",
                             "sounds/DEAD_GOAT.wav",
                             "sounds/WIN_GOAT.wav",
                             "sounds/LEVEL_PROGRESSION_0.wav",
                             "sounds/LEVEL_PROGRESSION_1.wav",
                             "sounds/LEVEL_PROGRESSION_2.wav"};

const std::string question = "How many goats are there?";

// ---- Judging ------------------------------------------------------------------

TEST(JudgeAnswer, SortsEveryTextIntoOneOfFourKinds) {
    struct Case {
        const char* why;
        std::u32string text;
        int amount;
        AnswerKind kind;
    };
    const Case cases[] = {
        {"empty", U"", 15, AnswerKind::not_a_number},
        {"space inside", U"1 5", 15, AnswerKind::not_a_number},
        {"trailing space", U"15 ", 15, AnswerKind::not_a_number},
        {"plus sign", U"+15", 15, AnswerKind::not_a_number},
        {"minus sign", U"-15", 15, AnswerKind::not_a_number},
        {"decimal point", U"15.0", 15, AnswerKind::not_a_number},
        {"letters", U"fifteen", 15, AnswerKind::not_a_number},
        {"superscript one is no decimal digit", U"\u00B95", 15, AnswerKind::not_a_number},
        {"roman twelve is no decimal digit", U"\u216B", 12, AnswerKind::not_a_number},
        {"plain", U"15", 15, AnswerKind::correct},
        {"largest count", U"210", 210, AnswerKind::correct},
        {"leading zero", U"015", 15, AnswerKind::correct},
        {"many leading zeros", U"000000000000015", 15, AnswerKind::correct},
        {"Devanagari one five", U"\u0967\u096B", 15, AnswerKind::correct},
        {"full-width one five", U"\uFF11\uFF15", 15, AnswerKind::correct},
        {"mixed scripts", U"1\u096B", 15, AnswerKind::correct},
        {"binary five", U"101", 5, AnswerKind::binary},
        {"binary fifteen", U"1111", 15, AnswerKind::binary},
        {"binary 210", U"11010010", 210, AnswerKind::binary},
        {"binary with a leading zero is read in decimal", U"0101", 5, AnswerKind::wrong},
        {"binary needs ASCII digits", U"\uFF11\uFF10\uFF11", 5, AnswerKind::wrong},
        {"off by one", U"16", 15, AnswerKind::wrong},
        {"zero", U"0", 15, AnswerKind::wrong},
        {"only zeros", U"0000", 15, AnswerKind::wrong},
        {"count's digits with a tail", U"150", 15, AnswerKind::wrong},
        {"twenty nines", U"99999999999999999999", 15, AnswerKind::wrong},
        {"long number ending like the count", U"100000000000000000015", 15, AnswerKind::wrong},
    };
    for (const auto& c : cases) EXPECT_EQ(judge_answer(c.text, c.amount), c.kind) << c.why;
}

// ---- The level on fake platform seams --------------------------------------------

// A scratch working directory with a plain goat sheet and an empty file for
// every voice line; removed afterwards.
struct DataDir {
    DataDir() {
        static int serial = 0;
        root = std::filesystem::temp_directory_path() /
               ("brimvale-level-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        std::filesystem::create_directories(root / "sounds");
        for (const auto& path : every_voice_line) std::ofstream(root / path).put('\0');
        sheet = std::make_unique<TempPng>(root / "assets/goat_walk.png",
                                          testing::make_rgba(252, 252, {200, 200, 200}).get());
        cwd = std::make_unique<ScopedWorkingDir>(root);
    }
    ~DataDir() {
        cwd.reset();
        sheet.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::filesystem::path root;
    std::unique_ptr<TempPng> sheet;
    std::unique_ptr<ScopedWorkingDir> cwd;
};

class GoatLevelTest : public ::testing::Test {
protected:
    void SetUp() override { ask_picture_question = deadSheep = win = false; }

    // A fresh level at difficulty 1 whose first turn has `amount` goats.
    GoatLevel level_with(int amount) {
        fake.random.script({amount});
        return GoatLevel(question, 1);
    }

    void clear_sounds() {
        fake.sound.loaded.clear();
        fake.sound.played.clear();
    }

    SdlWithWindow sdl;
    FakePlatform fake;
    DataDir data;
    SpriteGroup herd;
};

// One answer to a fresh turn of 15 goats: its voice line, tallies, flag and
// herd. Every draw gives `draw` (clamped to its range), which picks the line
// and, for a correct answer, which of the three twists follows.
TEST_F(GoatLevelTest, EachKindOfAnswerGetsItsOwnOutcome) {
    struct Case {
        const char* why;
        std::u32string text;
        int draw;
        std::string line;
        int correct, incorrect;
        bool* flag;
        std::size_t new_goats;
    };
    const Case cases[] = {
        {"empty", U"", 0, "sounds/ARE_YOU_DUMB_THIS_IS_NOT_EVEN_A_NUMBER.wav", 0, 1, nullptr, 0},
        {"not a number", U"1 5", 3, "sounds/TEACH_COUNTING.wav", 0, 1, nullptr, 0},
        {"wrong", U"16", 6, "sounds/SOCIETY.wav", 0, 1, nullptr, 0},
        {"binary", U"1111", 0, "sounds/WIN_GOAT.wav", 0, 0, &win, 0},
        {"correct: one more goat", U"015", 0, "sounds/SO_CLOSE.wav", 1, 0, nullptr, 1},
        {"correct: the picture question", U"15", 1, "sounds/PICTURE_QUESTION.wav", 1, 0, &ask_picture_question, 0},
        {"correct: a dead goat", U"15", 2, "sounds/DEAD_GOAT.wav", 1, 0, &deadSheep, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ask_picture_question = deadSheep = win = false;
        clear_sounds();
        GoatLevel level = level_with(15);
        fake.random.always(c.draw);
        level.start();
        const std::size_t goats = herd.size();

        SpriteGroup& result = level.register_answer(c.text, herd);

        EXPECT_EQ(&result, &herd);
        EXPECT_EQ(fake.sound.played, Lines{c.line});
        EXPECT_EQ(level.number_correct, c.correct);
        EXPECT_EQ(level.number_incorrect, c.incorrect);
        for (bool* flag : {&ask_picture_question, &deadSheep, &win}) EXPECT_EQ(*flag, flag == c.flag);
        EXPECT_EQ(herd.size(), goats + c.new_goats);
        EXPECT_TRUE(level.is_stopped());
        EXPECT_EQ(level.answer, c.text);
        EXPECT_EQ(level.get_amount_of_objects(), 15);  // an added goat does not change the count to beat
        // Both early-loading twists are made for every correct answer, whichever one is picked.
        for (const char* early : {"sounds/PICTURE_QUESTION.wav", "sounds/DEAD_GOAT.wav"}) {
            const bool loaded = std::ranges::find(fake.sound.loaded, early) != fake.sound.loaded.end();
            EXPECT_EQ(loaded, c.correct == 1) << early;
        }
        fake.random.always(std::nullopt);
    }
}

// The picture question's line is loaded even when the dead goat is the twist,
// so its absence ends the game at the first correct answer.
TEST_F(GoatLevelTest, AMissingTwistLineFailsEveryCorrectAnswer) {
    std::filesystem::remove("sounds/PICTURE_QUESTION.wav");
    GoatLevel level = level_with(15);
    fake.random.always(2);
    level.start();
    try {
        level.register_answer(U"15", herd);
        ADD_FAILURE() << "judged without the picture question's line";
    } catch (const FatalError& error) {
        EXPECT_NE(std::string(error.what()).find("sounds/PICTURE_QUESTION.wav"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(deadSheep);
    EXPECT_TRUE(fake.sound.played.empty());
}

TEST_F(GoatLevelTest, CountdownRunsOutAfterTenWholeSeconds) {
    GoatLevel level = level_with(15);
    EXPECT_EQ(level.check_time_left(), 10);  // not started yet: nothing runs out
    EXPECT_FALSE(level.is_started());
    level.start();
    fake.random.script({2});  // the time-out's line
    struct Step {
        int advance;
        int left;
        bool stopped;
    };
    const Step steps[] = {{0, 10, false}, {1, 9, false}, {8, 1, false}, {1, 0, true}, {5, 0, true}};
    for (const auto& s : steps) {
        fake.clock.seconds += s.advance;
        EXPECT_EQ(level.check_time_left(), s.left) << "after " << s.advance << " more seconds";
        EXPECT_EQ(level.is_stopped(), s.stopped);
    }
    // Timed out once, whatever is asked afterwards.
    EXPECT_EQ(fake.sound.played, Lines{"sounds/SO_SLOW.wav"});
    EXPECT_EQ(level.number_incorrect, 1);
}

TEST_F(GoatLevelTest, AnAnswerFreezesTheSecondsLeft) {
    GoatLevel level = level_with(15);
    level.start();
    fake.clock.seconds += 3;
    level.register_answer(U"16", herd);
    for (int advance : {0, 1, 100}) {
        fake.clock.seconds += advance;
        EXPECT_EQ(level.check_time_left(), 7);
    }
}

// A stopped turn takes another answer like any other, and the stop moves to now.
TEST_F(GoatLevelTest, AnsweringAStoppedTurnJudgesAgainAndMovesTheStop) {
    GoatLevel level = level_with(15);
    fake.random.always(2);
    level.start();
    fake.clock.seconds += 3;
    level.register_answer(U"16", herd);
    fake.clock.seconds += 3;
    level.register_answer(U"15", herd);

    EXPECT_EQ(level.check_time_left(), 4);
    EXPECT_EQ(level.number_incorrect, 1);
    EXPECT_EQ(level.number_correct, 1);
    EXPECT_EQ(level.answer, U"15");
    EXPECT_EQ(fake.sound.played, (Lines{"sounds/TRY_AGAIN.wav", "sounds/DEAD_GOAT.wav"}));
}

// Every draw at the bottom of its range, then at the top: the herd size's
// bounds for each difficulty, at construction and at reset.
TEST_F(GoatLevelTest, HerdSizeRangeFollowsTheDifficulty) {
    struct Case {
        int difficulty, fewest, most;
    };
    for (const Case c : {Case{0, 5, 10}, Case{1, 15, 30}, Case{10, 105, 210}}) {
        fake.random.always(INT_MIN);
        GoatLevel level(question, c.difficulty);
        EXPECT_EQ(level.get_amount_of_objects(), c.fewest) << "difficulty " << c.difficulty;
        fake.random.always(INT_MAX);
        level.reset();
        EXPECT_EQ(level.get_amount_of_objects(), c.most) << "difficulty " << c.difficulty;
    }
}

// Keys typed while the first frame was on its way reach a turn whose
// countdown has not started: the answer is judged with all ten seconds left.
TEST_F(GoatLevelTest, AnAnswerBeforeTheCountdownStartsHasTheWholeCountdownLeft) {
    GoatLevel level = level_with(15);
    fake.random.always(0);
    level.register_answer(U"3", herd);
    EXPECT_TRUE(level.is_started());
    EXPECT_TRUE(level.is_stopped());
    fake.clock.seconds += 20;
    EXPECT_EQ(level.check_time_left(), 10);
}

TEST_F(GoatLevelTest, ResetStartsANewTurnAndKeepsTheRunsTallies) {
    GoatLevel level = level_with(15);
    fake.random.always(2);
    level.start();
    level.register_answer(U"15", herd);
    level.register_answer(U"0", herd);
    fake.clock.seconds += 4;
    fake.random.always(INT_MAX);

    level.reset();

    EXPECT_EQ(level.get_amount_of_objects(), 30);
    EXPECT_TRUE(level.is_started());
    EXPECT_FALSE(level.is_stopped());
    EXPECT_EQ(level.check_time_left(), 10);
    EXPECT_TRUE(level.answer.empty());
    EXPECT_EQ(level.get_question(), question);
    EXPECT_EQ(level.difficulty, 1);
    EXPECT_EQ(level.get_number_correct(), 1);
    EXPECT_EQ(level.number_incorrect, 1);
}

// Every fifth miss, whatever kind, switches the difficulty and plays the
// progression line instead of its own. The count of the turn in play stays;
// the next reset draws from the new range.
TEST_F(GoatLevelTest, EveryFifthMissSwitchesTheDifficulty) {
    struct Case {
        int misses;
        std::string line;
        int difficulty, fewest, most;
    };
    const Case cases[] = {
        {5, "sounds/LEVEL_PROGRESSION_1.wav", 0, 5, 10},       // the fifth miss is a non-number
        {10, "sounds/LEVEL_PROGRESSION_2.wav", 10, 105, 210},  // the tenth a wrong number
        {15, "sounds/LEVEL_PROGRESSION_0.wav", 1, 15, 30},     // the fifteenth a time-out
        {20, "sounds/LEVEL_PROGRESSION_1.wav", 0, 5, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.misses) + " misses");
        clear_sounds();
        GoatLevel level(question, 1);
        level.start();
        int amount = 0;
        for (int miss = 0; miss < c.misses; ++miss) {
            if (miss % 3 == 2) level.reset();  // a fresh running turn to time out
            amount = level.get_amount_of_objects();
            switch (miss % 3) {
                case 0:
                    level.register_answer(U"0", herd);
                    break;
                case 1:
                    level.register_answer(U"x", herd);
                    break;
                case 2:
                    fake.clock.seconds += 10;
                    level.check_time_left();
                    break;
            }
        }
        EXPECT_EQ(level.number_incorrect, c.misses);
        // One line per miss, the last of them the progression's alone.
        EXPECT_EQ(fake.sound.played.size(), static_cast<std::size_t>(c.misses));
        EXPECT_EQ(fake.sound.played.back(), c.line);
        EXPECT_EQ(level.difficulty, c.difficulty);
        EXPECT_EQ(level.get_amount_of_objects(), amount);

        fake.random.always(INT_MIN);
        level.reset();
        EXPECT_EQ(level.get_amount_of_objects(), c.fewest);
        fake.random.always(INT_MAX);
        level.reset();
        EXPECT_EQ(level.get_amount_of_objects(), c.most);
        fake.random.always(std::nullopt);
    }
}

}  // namespace
}  // namespace brimvale
