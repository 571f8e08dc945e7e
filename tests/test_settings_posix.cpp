// The settings file's cases of Linux's own: where XDG_CONFIG_HOME and HOME
// put it, a named pipe in its place, two games saving at once, a lock held
// by another program or left to the game by its launcher, and a file linked
// from elsewhere.
#include "platform/settings_file.h"
#include "settings.h"
#include "settings_file_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace brimvale;

namespace {

TEST_F(SettingsFileTest, LivesUnderXdgConfigHomeOrElseUnderHome) {
    EXPECT_EQ(platform::settings_path(), file);
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", "/home/player", 1);
    for (const char* config_home : {"", "relative/config"}) {
        setenv("XDG_CONFIG_HOME", config_home, 1);
        EXPECT_EQ(platform::settings_path(), std::filesystem::path("/home/player/.config/brimvale/settings.ini"));
    }
    // With HOME unset too there is nowhere, and the reason says which of the two failed how.
    unsetenv("HOME");
    const struct {
        const char* config_home;  // null: unset
        std::string reason;
    } nowhere[] = {
        {nullptr, "neither XDG_CONFIG_HOME nor HOME is set"},
        {"", "XDG_CONFIG_HOME is empty and HOME is not set"},
        {"relative/config", "XDG_CONFIG_HOME is not an absolute path (relative/config) and HOME is not set"},
    };
    for (const auto& c : nowhere) {
        if (c.config_home) setenv("XDG_CONFIG_HOME", c.config_home, 1);
        else unsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(platform::settings_path(), std::nullopt);
        EXPECT_EQ(platform::no_settings_path_reason(), c.reason);
    }
    setenv("HOME", home.c_str(), 1);
}

// A named pipe with no writer must not hold the game's start for good.
TEST_F(SettingsFileTest, ANamedPipeInItsPlaceIsReportedAndLeftAsItIs) {
    std::filesystem::create_directories(file.parent_path());
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    SettingsFile(into(errors)).save(Setting::full_screen, true);
    EXPECT_NE(errors.find("not a regular file"), std::string::npos) << errors;
    EXPECT_EQ(std::filesystem::status(file).type(), std::filesystem::file_type::fifo);
}

// Two games saving at the same moment take turns: each one's last switch is
// in the file, neither reports a failure, and no temporary file is left.
TEST_F(SettingsFileTest, TwoGamesSavingAtOnceKeepBothSwitches) {
    write("");
    const auto keep_switching = [](Setting setting) {
        std::string child_errors;
        // Each game here saves 200 times in a row, far faster than a player
        // switches: its rival may have to wait for all of them.
        SettingsFile settings(into(child_errors), std::chrono::minutes(1));
        for (int i = 0; i < 200; ++i) settings.save(setting, i % 2 == 1);
        ::_exit(child_errors.empty() ? 0 : 1);
    };
    std::vector<pid_t> games;
    for (Setting setting : {Setting::full_screen, Setting::subtitles}) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) keep_switching(setting);
        games.push_back(pid);
    }
    for (pid_t pid : games) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    EXPECT_EQ(SettingsFile(into(errors)).saved(), (Settings{true, true})) << read();
    EXPECT_EQ(directory(), std::vector<std::filesystem::path>{"settings.ini"});
}

// Another program (a stopped game, another user's lock) that holds the lock
// for good: the save gives up after its patience, says so once, and the
// switch goes into the next save that gets in; nothing of the file is lost.
TEST_F(SettingsFileTest, ALockHeldByAnotherProgramIsWaitedForOnlyABoundedTime) {
    write("# mine\n");
    int locked[2], done[2];
    ASSERT_EQ(::pipe(locked), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        ::close(done[1]);  // so that the parent's close ends the read below
        const int directory = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
        const char ready = ::flock(directory, LOCK_EX) == 0 ? 'y' : 'n';
        char ignored;
        ::_exit(::write(locked[1], &ready, 1) == 1 && ::read(done[0], &ignored, 1) >= 0 ? 0 : 1);
    }
    char ready = 'n';
    ASSERT_EQ(::read(locked[0], &ready, 1), 1);
    ASSERT_EQ(ready, 'y');

    SettingsFile settings(into(errors), std::chrono::milliseconds(0));
    settings.save(Setting::full_screen, true);
    EXPECT_EQ(errors,
              "Cannot save settings file " + file.string() + ": another program holds the settings file's lock\n");
    EXPECT_EQ(read(), "# mine\n");

    ::close(done[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    for (const int fd : {locked[0], locked[1], done[0]}) ::close(fd);
    settings.save(Setting::subtitles, true);
    EXPECT_EQ(read(), "# mine\nfullscreen=true\nsubtitles=true\n");
}

// A launcher that locks the settings' directory and then starts the game
// leaves the game its descriptor: the lock is the game's own, and its saves
// go on (once they waited for themselves for good).
TEST_F(SettingsFileTest, ALockTheGameInheritedIsItsOwn) {
    write("");
    const int launchers = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(launchers, LOCK_EX), 0);
    SettingsFile(into(errors), std::chrono::milliseconds(0)).save(Setting::full_screen, true);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(SettingsFile(into(errors)).saved(), (Settings{true, {}}));
    ::close(launchers);
}

// A settings file kept elsewhere and linked in stays a link; its permissions stay too.
TEST_F(SettingsFileTest, ALinkedFileIsWrittenWhereItPointsWithItsPermissions) {
    const auto elsewhere = config / "dotfiles" / "brimvale.ini";
    std::filesystem::create_directories(elsewhere.parent_path());
    std::ofstream(elsewhere) << "subtitles=true\n";
    ::chmod(elsewhere.c_str(), 0600);
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::create_symlink(elsewhere, file);

    EXPECT_FALSE(platform::replace_settings_file(file, "fullscreen=true\n"));
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_EQ(read(), "fullscreen=true\n");
    EXPECT_EQ(std::filesystem::status(elsewhere).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace
