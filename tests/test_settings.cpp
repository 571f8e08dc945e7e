// The player's saved settings and the command line: the settings file's text,
// the file itself on a temporary config directory, and which choice wins.
#include "command_line.h"
#include "platform/settings_file.h"
#include "settings.h"
#include "settings_file_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace brimvale;

namespace {

// ---- The text ----

TEST(SettingsText, ReadsOurKeysAndLeavesEverythingElseAlone) {
    struct Case {
        const char* text;
        Settings settings;
        std::size_t damaged_line;
    };
    const std::vector<Case> table{
        {"", {}, 0},
        {"fullscreen=true\nsubtitles=false\n", {true, false}, 0},
        {"  FullScreen = Yes \r\nsubtitles=ON", {true, true}, 0},  // spaces, case, CRLF, no last newline
        {"# mine\n\n; also mine\n[brimvale]\nvolume=11\nfullscreen=0\n", {false, {}}, 0},
        {"fullscreen=true\nfullscreen=false\n", {false, {}}, 0},  // the last line counts
        {"fullscreen=maybe\nsubtitles=1\n", {{}, true}, 1},       // a bad value: the default holds
        {"subtitles=true\n\x01\xff garbage\nfullscreen=on\n", {true, true}, 2},
        {"=true\n", {}, 1},
        {"\357\273\277fullscreen=true\n", {true, {}}, 0},  // an editor's byte-order mark
    };
    for (const Case& c : table) {
        const SettingsText text(c.text);
        EXPECT_EQ(text.settings(), c.settings) << c.text;
        EXPECT_EQ(text.first_damaged_line(), c.damaged_line) << c.text;
    }
    EXPECT_EQ(SettingsText("fullscreen=maybe\n").damage(), "fullscreen is neither true nor false");
}

TEST(SettingsText, ASetReplacesOnlyItsOwnLine) {
    SettingsText text("# mine\nFullScreen = no\nvolume=11\nnot a setting\nfullscreen=yes\n[x]\n");
    text.set(Setting::full_screen, true);
    EXPECT_EQ(text.text(), "# mine\nfullscreen=true\nvolume=11\nnot a setting\n[x]\n");
    text.set(Setting::subtitles, false);
    EXPECT_EQ(text.text(), "# mine\nfullscreen=true\nvolume=11\nnot a setting\n[x]\nsubtitles=false\n");
    EXPECT_EQ(text.settings(), (Settings{true, false}));
    EXPECT_EQ(SettingsText(text.text()).settings(), text.settings());
}

TEST(SettingsText, AByteOrderMarkStaysInFrontOfTheFirstLine) {
    SettingsText text("\357\273\277fullscreen=true\n");  // a UTF-8 byte-order mark, then the line
    text.set(Setting::full_screen, false);
    EXPECT_EQ(text.text(), "\357\273\277fullscreen=false\n");
}

TEST(SettingsText, ANewFileExplainsItself) {
    SettingsText text;
    text.set(Setting::subtitles, true);
    const std::string written = text.text();
    EXPECT_EQ(written.front(), '#');
    EXPECT_NE(written.find("\nsubtitles=true\n"), std::string::npos);
    EXPECT_EQ(SettingsText(written).first_damaged_line(), 0u);
}

// The command line over the saved setting over the default; without sound
// the subtitles are on unless the command line turns them off.
TEST(Settings, WhichChoiceCountsForTheRun) {
    struct Case {
        Settings saved, command_line;
        bool sound;
        bool full_screen, subtitles;
    };
    const std::vector<Case> table{
        {{}, {}, true, false, false},
        {{}, {}, false, false, true},
        {{true, true}, {}, true, true, true},
        {{true, false}, {}, false, true, true},
        {{true, true}, {false, false}, true, false, false},
        {{}, {{}, false}, false, false, false},
        {{false, {}}, {true, {}}, true, true, false},
    };
    for (const Case& c : table) {
        const RunSettings run = settings_for_run(c.saved, c.command_line, c.sound);
        EXPECT_EQ(run.full_screen, c.full_screen);
        EXPECT_EQ(run.subtitles, c.subtitles);
    }
}

// ---- The file, in a config directory of the test's own (settings_file_test.h) ----


TEST_F(SettingsFileTest, AChangeIsKeptForTheNextRunWithThePlayersOwnLines) {
    {
        SettingsFile settings(into(errors));
        EXPECT_EQ(settings.saved(), Settings{});
        settings.save(Setting::full_screen, true);
    }
    EXPECT_EQ(SettingsFile(into(errors)).saved(), (Settings{true, {}}));

    write("# my notes\nvolume=11\nsubtitles=true\n");
    SettingsFile settings(into(errors));
    settings.save(Setting::full_screen, false);
    EXPECT_EQ(read(), "# my notes\nvolume=11\nsubtitles=true\nfullscreen=false\n");
    EXPECT_EQ(directory(), std::vector<std::filesystem::path>{"settings.ini"});  // no temporary file left
    EXPECT_EQ(errors, "");
}

// A save changes the file as it is at that moment: a line the player added
// with an editor while playing stays, and two games sharing the file keep
// each other's switches.
TEST_F(SettingsFileTest, ASaveKeepsWhatWasWrittenToTheFileSinceTheStart) {
    write("fullscreen=false\n");
    SettingsFile first(into(errors)), second(into(errors));
    write("fullscreen=false\n# added while playing\nvolume=3\n");
    first.save(Setting::full_screen, true);
    EXPECT_EQ(read(), "fullscreen=true\n# added while playing\nvolume=3\n");
    second.save(Setting::subtitles, true);
    EXPECT_EQ(read(), "fullscreen=true\n# added while playing\nvolume=3\nsubtitles=true\n");
    EXPECT_EQ(errors, "");
}

TEST_F(SettingsFileTest, ADamagedLineIsReportedOnceAndKept) {
    write("fullscreen=true\nsubtitles=please\nvolume\n");
    SettingsFile settings(into(errors));
    EXPECT_EQ(settings.saved(), (Settings{true, {}}));
    EXPECT_EQ(errors, "Settings file " + file.string() +
                          ", line 2: subtitles is neither true nor false; the game goes on without that line\n");
    settings.save(Setting::subtitles, true);
    EXPECT_EQ(read(), "fullscreen=true\nsubtitles=true\nvolume\n");
}

// A file that is there but cannot be read is never replaced: whatever it
// holds stays the player's.
TEST_F(SettingsFileTest, AnUnreadableFileIsReportedAndLeftAsItIs) {
    write(std::string(70 * 1024, 'x'));
    SettingsFile settings(into(errors));
    EXPECT_EQ(settings.saved(), Settings{});
    EXPECT_EQ(errors, "Cannot read settings file " + file.string() +
                          ": larger than 64 KiB; the defaults hold and changes are not kept\n");
    settings.save(Setting::full_screen, true);
    EXPECT_EQ(read().size(), 70u * 1024);

    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    std::string directory_errors;
    SettingsFile(into(directory_errors)).save(Setting::full_screen, true);
    EXPECT_NE(directory_errors.find("not a regular file"), std::string::npos) << directory_errors;

}

TEST_F(SettingsFileTest, AFailedWriteIsReportedOnceAndTheGameGoesOn) {
    std::filesystem::create_directories(config);
    std::ofstream(config / "brimvale") << "a file where the directory should be";
    SettingsFile settings(into(errors));
    EXPECT_EQ(errors, "");
    settings.save(Setting::full_screen, true);
    settings.save(Setting::subtitles, true);
    EXPECT_EQ(settings.saved(), (Settings{true, true}));
    const std::string reported = errors;
    EXPECT_EQ(std::count(reported.begin(), reported.end(), '\n'), 1) << reported;
    EXPECT_EQ(reported.rfind("Cannot save settings file " + file.string() + ": ", 0), 0u) << reported;
}

// A save that would make the file larger than the game reads back leaves it
// as it is and says so once: the next start would refuse the whole file.
TEST_F(SettingsFileTest, ASaveNeverWritesAFileTheGameWouldRefuseToRead) {
    const std::string large = "# " + std::string(65523 - 3, 'x') + "\n";  // fits, but not with one more line
    write(large);
    SettingsFile settings(into(errors));
    settings.save(Setting::full_screen, true);
    EXPECT_TRUE(read() == large) << read().size();
    EXPECT_EQ(errors,
              "Cannot save settings file " + file.string() +
                  ": it would hold 65539 bytes, more than the 64 KiB the game reads; it stays as it is\n");
}

// Replacing needs only the directory's permission, but a file the player
// made read-only (or another user's) is not the game's to replace.
TEST_F(SettingsFileTest, AReadOnlyFileIsLeftAsItIs) {
    write("fullscreen=false\n");
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    SettingsFile settings(into(errors));
    settings.save(Setting::full_screen, true);
    EXPECT_EQ(read(), "fullscreen=false\n");
    EXPECT_EQ(errors, "Cannot save settings file " + file.string() + ": it is read-only; it stays as it is\n");
    // Writable again, so that it can go: Windows removes no read-only file.
    std::filesystem::permissions(file, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
}

// A save killed halfway leaves its temporary file behind; the next save
// reuses that one name, so it never outlives the next save.
TEST_F(SettingsFileTest, AStaleTemporaryFileIsReplacedByTheNextSave) {
    write("fullscreen=false\n");
    std::ofstream(file.string() + ".new") << "half a fil";
    std::filesystem::permissions(file.string() + ".new", std::filesystem::perms::owner_read);
    SettingsFile(into(errors)).save(Setting::full_screen, true);
    EXPECT_EQ(read(), "fullscreen=true\n");
    EXPECT_EQ(directory(), std::vector<std::filesystem::path>{"settings.ini"});
    EXPECT_EQ(errors, "");
}



// ---- The command line ----

CommandLine parse(std::vector<const char*> arguments) { return parse_command_line(arguments); }

TEST(CommandLine, OptionsChooseForTheRun) {
    using Action = CommandLine::Action;
    struct Case {
        std::vector<const char*> arguments;
        Action action;
        Settings settings;
    };
    const std::vector<Case> table{
        {{}, Action::play, {}},
        {{"--fullscreen", "--no-subtitles"}, Action::play, {true, false}},
        {{"--subtitles", "--window"}, Action::play, {false, true}},
        {{"--fullscreen", "--window"}, Action::play, {false, {}}},  // the last of two opposites
        {{"--version"}, Action::version, {}},
        {{"--version", "--help"}, Action::help, {}},
        {{"--help", "--version"}, Action::help, {}},
        {{"--fullscreen", "--"}, Action::play, {true, {}}},  // "--" ends the options
    };
    for (const Case& c : table) {
        const CommandLine command = parse(c.arguments);
        EXPECT_EQ(command.action, c.action) << c.arguments.size();
        EXPECT_EQ(command.settings, c.settings) << c.arguments.size();
    }
}

TEST(CommandLine, AnythingElseIsWrongAndNamed) {
    const std::vector<std::pair<std::vector<const char*>, std::string>> table{
        {{"--full-screen"}, "unknown option '--full-screen'"},
        {{"-h"}, "unknown option '-h'"},
        {{"--help", "5"}, "unexpected argument '5'"},
        {{"--fullscreen="}, "unknown option '--fullscreen='"},
        {{""}, "unexpected argument ''"},
        {{"--", "--help"}, "unexpected argument '--help'"},  // nothing may follow "--"
        {{"--", "--"}, "unexpected argument '--'"},
        // Control characters, C1 ones and bytes that are no UTF-8 never reach the terminal as they are.
        {{"a\nb\x1b[31mred\t\x7f"}, "unexpected argument 'a\\nb\\x1b[31mred\\t\\x7f'"},
        {{"-\xc2\x9b"
          "2J \xff\xe2\x82 caf\xc3\xa9 \xe2\x82\xac"},
         "unknown option '-\\xc2\\x9b2J \\xff\\xe2\\x82 caf\xc3\xa9 \xe2\x82\xac'"},
    };
    for (const auto& [arguments, problem] : table) {
        const CommandLine command = parse(arguments);
        EXPECT_EQ(command.action, CommandLine::Action::wrong);
        EXPECT_EQ(command.problem, problem);
    }
}

// A long argument is cut to what fits on a line, counted in characters.
TEST(CommandLine, ALongArgumentIsCutToALine) {
    const std::string long_argument = std::string(39, 'x') + "\xc3\xa9" + std::string(100'000, 'y');
    const std::vector<const char*> arguments{long_argument.c_str()};
    EXPECT_EQ(parse(arguments).problem, "unexpected argument '" + std::string(39, 'x') + "\xc3\xa9\xe2\x80\xa6'");
    const std::string forty(40, 'z');
    EXPECT_EQ(parse({forty.c_str()}).problem, "unexpected argument '" + forty + "'");
}

TEST(CommandLine, UsageNamesEveryOptionAndTheVersionIsTheProjects) {
    for (const char* option : {"--help", "--version", "--fullscreen", "--window", "--subtitles", "--no-subtitles"})
        EXPECT_NE(usage().find(option), std::string::npos) << option;
    EXPECT_EQ(version_line(), "brimvale " BRIMVALE_VERSION);
}

}  // namespace
