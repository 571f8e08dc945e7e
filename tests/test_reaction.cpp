// Reactions: which voice line each one plays, when it is loaded, what each
// one does to the herd and the shared flags, and how a missing line fails.
#include "counting_objects.h"
#include "reaction.h"
#include "support.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>

namespace brimvale {
namespace {

using testing::FakePlatform;
using testing::ScopedWorkingDir;
using testing::SdlWithWindow;
using testing::TempPng;
using Lines = std::vector<std::string>;

// Read before any test runs: the flags start the game lowered.
const bool flags_at_start[] = {ask_picture_question, deadSheep, win};

// The position of a path is part of the test: EachDrawPlaysThatEntryOfTheReactionsList scripts the
// index as the draw and expects the path at that index. A draw of 3, for example, must play
// SO_WRONG_IDIOT. DataDir also makes its files from these lists, so a path left out here has no
// file to load.
const Lines wrong_number_lines{"sounds/UH_YOU_SUCK.wav",    "sounds/BUZZER.wav",     "sounds/TRY_AGAIN.wav",
                               "sounds/SO_WRONG_IDIOT.wav", "sounds/COUNT_FEET.wav", "sounds/DRUNK.wav",
                               "sounds/SOCIETY.wav"};
const Lines no_number_lines{"sounds/ARE_YOU_DUMB_THIS_IS_NOT_EVEN_A_NUMBER.wav", "sounds/DO_YOU_TRY.wav",
                            "sounds/NORMAL_PEOPLE_NUMBERS.wav", "sounds/TEACH_COUNTING.wav"};
const Lines timeout_lines{"sounds/YOUR_MUM_IS_SO_SLOW.wav", "sounds/CONCENTRATE.wav", "sounds/SO_SLOW.wav",
                          "sounds/DIE_STUPIDITY.wav"};
const Lines correct_lines{"sounds/SO_CLOSE.wav", "sounds/START_DOUBTING.wav"};
// Lines that are not drawn from a list. The order here carries no meaning, because this list just
// tells DataDir which files to make.
const Lines single_lines{
    "sounds/PICTURE_QUESTION.wav",    "sounds/DEAD_GOAT.wav",           "sounds/WIN_GOAT.wav",
    "sounds/LEVEL_PROGRESSION_0.wav", "sounds/LEVEL_PROGRESSION_1.wav", "sounds/LEVEL_PROGRESSION_2.wav"};

// A scratch working directory with a plain goat sheet and, unless told
// otherwise, an empty file for every voice line; removed afterwards.
struct DataDir {
    explicit DataDir(bool with_sounds) {
        // The process id keeps test processes running side by side apart, and the serial does so
        // within one process: AMissingVoiceLineFailsWhereItIsLoaded holds a second DataDir while
        // the fixture's own is still alive.
        static int serial = 0;
        root = std::filesystem::temp_directory_path() /
               ("brimvale-reaction-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        std::filesystem::create_directories(root / "sounds");
        // Made before the early return, so a directory without sounds still has its goat sheet and
        // the voice lines are all that is missing.
        sheet = std::make_unique<TempPng>(root / "assets/goat_walk.png",
                                          testing::make_rgba(252, 252, {200, 200, 200}).get());
        if (!with_sounds) return;
        // Each file gets a single zero byte, which is no sound at all; the tests need these paths
        // to exist, not to be playable.
        for (const Lines* lines :
             {&wrong_number_lines, &no_number_lines, &timeout_lines, &correct_lines, &single_lines})
            for (const auto& path : *lines) std::ofstream(root / path).put('\0');
    }
    // The resets have to be explicit: members are destroyed after the destructor's body, which
    // would be after remove_all. The working directory is given up first, then the sheet, and the
    // tree goes last.
    ~DataDir() {
        cwd.reset();
        sheet.reset();
        // The overload with an error code reports a failed removal without throwing, since an
        // exception leaving a destructor would end the whole test run.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    void enter() { cwd = std::make_unique<ScopedWorkingDir>(root); }

    std::filesystem::path root;
    std::unique_ptr<TempPng> sheet;
    // Null until enter() is called; making a DataDir does not by itself change the working
    // directory.
    std::unique_ptr<ScopedWorkingDir> cwd;
};

using Make = std::function<std::unique_ptr<ReactionInterface>(SpriteGroup&)>;
template <typename R>
Make make_plain() {
    return [](SpriteGroup&) { return std::make_unique<R>(); };
}
template <typename R>
Make make_with_herd() {
    return [](SpriteGroup& herd) { return std::make_unique<R>(herd); };
}
// The version is captured by value, since the returned function is called after this one has
// returned.
Make make_progression(int version) {
    return [version](SpriteGroup&) { return std::make_unique<LevelProgression>(version); };
}

// Members are destroyed in reverse order, so the herd goes before the scratch directory, the fake
// platform and SDL. Anything added here that depends on one of them belongs below it.
class ReactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The flags are globals that outlive a test, so one raised by an earlier test would still
        // be up here.
        ask_picture_question = deadSheep = win = false;
        // Entered before the herd is made, so that relative paths are looked up in the scratch
        // directory from then on.
        data.enter();
        herd.add(generateHerd(2));
    }

    // Pairs each goat's address with a copy of its rect. Comparing two snapshots therefore shows
    // both a goat that was replaced and one that was moved. The pointers own nothing.
    std::vector<std::pair<CountingObject*, Rect>> herd_snapshot() const {
        std::vector<std::pair<CountingObject*, Rect>> goats;
        for (const auto& goat : herd.sprites()) goats.emplace_back(goat.get(), goat->rect);
        return goats;
    }

    SdlWithWindow sdl;
    FakePlatform fake;
    DataDir data{true};
    SpriteGroup herd;
};

TEST(SharedFlags, AreAllLoweredWhenTheGameStarts) {
    // Checks the copies taken at start-up, not the flags themselves, which other tests raise and
    // SetUp lowers.
    EXPECT_FALSE(flags_at_start[0]);
    EXPECT_FALSE(flags_at_start[1]);
    EXPECT_FALSE(flags_at_start[2]);
}

// Every entry of every list, by its index: catches a misspelt path or a
// shuffled list. The draw for Correct's line comes after its new goat's place.
TEST_F(ReactionTest, EachDrawPlaysThatEntryOfTheReactionsList) {
    struct Case {
        const char* name;
        Make make;
        const Lines& lines;
        // Draws the reaction uses up before it picks its line. Correct with index 1 is given 400,
        // 300 and 1, so the third draw picks START_DOUBTING.
        std::vector<int> draws_before_pick;
    };
    const Case cases[] = {
        {"WrongNumber", make_plain<WrongNumber>(), wrong_number_lines, {}},
        {"NoNumber", make_plain<NoNumber>(), no_number_lines, {}},
        {"Timeout", make_plain<Timeout>(), timeout_lines, {}},
        {"Correct", make_with_herd<Correct>(), correct_lines, {400, 300}},
    };
    for (const auto& c : cases) {
        for (int index = 0; index < static_cast<int>(c.lines.size()); ++index) {
            SCOPED_TRACE(std::string(c.name) + " line " + std::to_string(index));
            fake.sound.loaded.clear();
            fake.sound.played.clear();
            auto reaction = c.make(herd);
            for (const int draw : c.draws_before_pick) fake.random.script({draw});
            fake.random.script({index});
            reaction->execute();
            const Lines expected{c.lines[static_cast<std::size_t>(index)]};
            // Comparing whole lists also proves there was exactly one load and one play.
            EXPECT_EQ(fake.sound.loaded, expected);
            EXPECT_EQ(fake.sound.played, expected);
        }
    }
}

// Nothing steers a pick away from the line just played.
TEST_F(ReactionTest, TheSameLineMayComeTwiceInARow) {
    // Index 3 is the fourth entry, SO_WRONG_IDIOT. Each execute runs on a fresh object, so a
    // memory of the last pick shared between objects would show up too.
    fake.random.script({3, 3});
    WrongNumber().execute();
    WrongNumber().execute();
    EXPECT_EQ(fake.sound.played, (Lines{"sounds/SO_WRONG_IDIOT.wav", "sounds/SO_WRONG_IDIOT.wav"}));
}

// What each reaction loads when made, what it plays, which flag it raises (and
// whether that flag was already up while its line started), and the herd it
// gives back.
TEST_F(ReactionTest, ConstructionAndExecutionOfEveryReaction) {
    struct Case {
        const char* name;
        Make make;
        Lines loaded_at_construction;
        // The draws are not scripted in this test, so a reaction with several lines may play any
        // of them.
        Lines may_play;
        // Null for a reaction that must leave all three flags down.
        bool* flag;
        bool flag_up_before_line;
        bool gives_herd;
        std::size_t new_goats;
    };
    const Case cases[] = {
        {"WrongNumber", make_plain<WrongNumber>(), {}, wrong_number_lines, nullptr, false, false, 0},
        {"NoNumber", make_plain<NoNumber>(), {}, no_number_lines, nullptr, false, false, 0},
        {"Timeout", make_plain<Timeout>(), {}, timeout_lines, nullptr, false, false, 0},
        {"Correct", make_with_herd<Correct>(), {}, correct_lines, nullptr, false, true, 1},
        {"CorrectPicture",
         make_with_herd<CorrectPicture>(),
         {"sounds/PICTURE_QUESTION.wav"},
         {"sounds/PICTURE_QUESTION.wav"},
         &ask_picture_question,
         false,
         true,
         0},
        {"DeadSheep",
         make_with_herd<DeadSheep>(),
         {"sounds/DEAD_GOAT.wav"},
         {"sounds/DEAD_GOAT.wav"},
         &deadSheep,
         true,
         true,
         0},
        {"Winning", make_plain<Winning>(), {}, {"sounds/WIN_GOAT.wav"}, &win, true, false, 0},
        {"LevelProgression",
         make_progression(2),
         {"sounds/LEVEL_PROGRESSION_2.wav"},
         {"sounds/LEVEL_PROGRESSION_2.wav"},
         nullptr,
         false,
         false,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ask_picture_question = deadSheep = win = false;
        fake.sound.loaded.clear();
        fake.sound.played.clear();
        // Taken anew for each row, because the herd is shared: it starts with two goats, and the
        // rows after Correct begin with three.
        const auto before = herd_snapshot();

        auto reaction = c.make(herd);
        EXPECT_EQ(fake.sound.loaded, c.loaded_at_construction);
        EXPECT_TRUE(fake.sound.played.empty());
        EXPECT_FALSE(ask_picture_question || deadSheep || win);

        // The flags as they stand when the line starts: the sound seam is
        // asked to play only after load, so watch the load-to-play gap.
        bool flag_when_played = false;
        // Stands in front of the fake player and passes loads and plays on, so the fake's records
        // stay complete while the flag is read just before the line starts.
        struct Watch final : platform::SoundPlayer {
            testing::FakeSoundPlayer& inner;
            bool* flag;
            bool& seen;
            Watch(testing::FakeSoundPlayer& i, bool* f, bool& s) : inner(i), flag(f), seen(s) {}
            platform::Sound load(const std::string& path) override { return inner.load(path); }
            void play(const platform::Sound& sound) override {
                // With no flag to watch this stays false, and the null pointer is not read.
                seen = flag && *flag;
                inner.play(sound);
            }
            bool busy() override { return false; }
        } watch(fake.sound, c.flag, flag_when_played);
        SpriteGroup* result = nullptr;
        {
            // The watching player is in place just for execute; the inner block ends the swap
            // before the checks, and result is declared outside to outlive it.
            platform::ScopedSeams watching({nullptr, nullptr, nullptr, &watch});
            result = reaction->execute();
        }

        // Must stop the test on failure, as the next check reads played[0].
        ASSERT_EQ(fake.sound.played.size(), 1u);
        EXPECT_NE(std::ranges::find(c.may_play, fake.sound.played[0]), c.may_play.end()) << fake.sound.played[0];
        // Compares addresses: in the DeadSheep row only &deadSheep equals c.flag, so that one must
        // be up and the other two down. A null c.flag expects all three down.
        for (bool* flag : {&ask_picture_question, &deadSheep, &win}) EXPECT_EQ(*flag, flag == c.flag);
        if (c.flag) {
            EXPECT_EQ(flag_when_played, c.flag_up_before_line);
        }
        // The caller must get the very herd it passed in, not a copy, or else null.
        EXPECT_EQ(result, c.gives_herd ? &herd : nullptr);

        // The goats that were there stay, untouched; Correct adds one.
        const auto after = herd_snapshot();
        EXPECT_EQ(after.size(), before.size() + c.new_goats);
        for (const auto& goat : before) EXPECT_NE(std::find(after.begin(), after.end(), goat), after.end());
    }
}

// No line is cached: every execute reads its file again.
TEST_F(ReactionTest, LinesPickedAtExecuteAreLoadedEveryTime) {
    // One object is executed twice with the same draw, so a line kept inside the object would show
    // as a single load.
    fake.random.script({0, 0});
    Timeout timeout;
    timeout.execute();
    timeout.execute();
    EXPECT_EQ(fake.sound.loaded, (Lines{"sounds/YOUR_MUM_IS_SO_SLOW.wav", "sounds/YOUR_MUM_IS_SO_SLOW.wav"}));
}

TEST_F(ReactionTest, EachProgressionVersionLoadsItsOwnLine) {
    for (int version : {0, 1, 2}) {
        fake.sound.loaded.clear();
        LevelProgression(version).execute();
        // The single entry covers construction and execute together: the line is loaded when made,
        // and execute must not load it again.
        EXPECT_EQ(fake.sound.loaded, Lines{"sounds/LEVEL_PROGRESSION_" + std::to_string(version) + ".wav"});
    }
}

// A missing line ends the game with the file's name, at the moment it is
// loaded: when made for the three that load early, when executed otherwise.
TEST_F(ReactionTest, AMissingVoiceLineFailsWhereItIsLoaded) {
    struct Case {
        const char* name;
        Make make;
        bool fails_when_made;
        Lines may_be_named;
    };
    const Case cases[] = {
        {"WrongNumber", make_plain<WrongNumber>(), false, wrong_number_lines},
        {"NoNumber", make_plain<NoNumber>(), false, no_number_lines},
        {"Timeout", make_plain<Timeout>(), false, timeout_lines},
        {"Correct", make_with_herd<Correct>(), false, correct_lines},
        {"CorrectPicture", make_with_herd<CorrectPicture>(), true, {"sounds/PICTURE_QUESTION.wav"}},
        {"DeadSheep", make_with_herd<DeadSheep>(), true, {"sounds/DEAD_GOAT.wav"}},
        {"Winning", make_plain<Winning>(), false, {"sounds/WIN_GOAT.wav"}},
        {"LevelProgression", make_progression(1), true, {"sounds/LEVEL_PROGRESSION_1.wav"}},
    };
    // Entering this directory moves the test away from the fixture's files, so the same relative
    // paths now find no voice line. Being a local, it is destroyed before the fixture's own
    // directory.
    DataDir silent(false);
    silent.enter();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string message;
        // Set between making and executing, so it tells afterwards which of the two steps threw.
        bool made = false;
        try {
            auto reaction = c.make(herd);
            made = true;
            reaction->execute();
            ADD_FAILURE() << "executed without its line";
        } catch (const FatalError& error) {
            message = error.what();
        }
        EXPECT_EQ(made, !c.fails_when_made);
        bool names_a_line = false;
        // Any path of the list will do, since the unscripted draw decides which line was asked
        // for.
        for (const auto& path : c.may_be_named) names_a_line = names_a_line || message.find(path) != std::string::npos;
        EXPECT_TRUE(names_a_line) << message;
        // The record is not cleared between rows, so one line played by mistake fails the rows
        // after it as well.
        EXPECT_TRUE(fake.sound.played.empty());
    }
}

}  // namespace
}  // namespace brimvale
