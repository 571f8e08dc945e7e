// The settings file's cases of Linux's own: where XDG_CONFIG_HOME and HOME
// put it, a named pipe in its place, two games saving at once, and a file
// linked from elsewhere.
#include "platform/settings_file.h"
#include "settings.h"
#include "settings_file_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
    setenv("HOME", home.c_str(), 1);
}

// A named pipe with no writer must not hold the game's start for good.
TEST_F(SettingsFileTest, ANamedPipeInItsPlaceIsReportedAndLeftAsItIs) {
    std::filesystem::create_directories(file.parent_path());
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    SettingsFile(errors).save(Setting::full_screen, true);
    EXPECT_NE(errors.str().find("not a regular file"), std::string::npos) << errors.str();
    EXPECT_EQ(std::filesystem::status(file).type(), std::filesystem::file_type::fifo);
}

// Two games saving at the same moment take turns: each one's last switch is
// in the file, neither reports a failure, and no temporary file is left.
TEST_F(SettingsFileTest, TwoGamesSavingAtOnceKeepBothSwitches) {
    write("");
    const auto keep_switching = [](Setting setting) {
        std::ostringstream child_errors;
        SettingsFile settings(child_errors);
        for (int i = 0; i < 200; ++i) settings.save(setting, i % 2 == 1);
        ::_exit(child_errors.str().empty() ? 0 : 1);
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
    EXPECT_EQ(SettingsFile(errors).saved(), (Settings{true, true})) << read();
    EXPECT_EQ(directory(), std::vector<std::filesystem::path>{"settings.ini"});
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
