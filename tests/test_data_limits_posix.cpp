// The data limits' cases of Linux's own: named pipes and symbolic links in a
// data file's place, its name's length limit, file permissions, and a working
// directory removed under the game.
#include "data_limits_test.h"
#include "platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace brimvale;
using namespace brimvale::data_limits_testing;

namespace {

// A link is judged by what it leads to. A named pipe, whose opening used to
// wait for a writer for good, is refused at once. A name too long for the
// file system gets the system's reason.
TEST(Files, LinksNamedPipesAndOverlongNamesGetTheirOwnReasons) {
    TempFile fifo(""), loop(""), sheet(file_bytes("assets/goat_walk.png"));
    std::filesystem::remove(fifo.path);
    ASSERT_EQ(::mkfifo(fifo.path.c_str(), 0600), 0);
    std::filesystem::remove(loop.path);
    std::filesystem::create_symlink(loop.path, loop.path);
    TempFile linked("");
    std::filesystem::remove(linked.path);
    std::filesystem::create_symlink(sheet.path, linked.path);
    const std::filesystem::path too_long = std::filesystem::temp_directory_path() / std::string(300, 'g');

    struct Case {
        const char* what;
        std::filesystem::path path;
        const char* reason;  // null: accepted
    };
    const std::vector<Case> table{
        {"a link to a sheet", linked.path, nullptr},
        {"a named pipe", fifo.path, "it is a named pipe, not a regular file"},
        {"a link to itself", loop.path, "too many levels of symbolic links"},
        {"a name too long", too_long, "file name too long"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.what);
        expect_reason(platform::read_sheet(c.path).problem, c.reason);
    }
}

// Root reads every file, so this shows only for an ordinary user.
TEST(Files, AnUnreadableFileSaysPermissionDenied) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may read any file";
    TempFile locked(wav({}, 6400));
    std::filesystem::permissions(locked.path, std::filesystem::perms::none);
    expect_reason(platform::read_voice_line(locked.path).problem, "permission denied");
}

// A player who started the game in a directory removed since gets a message
// that says so instead of a path relative to nowhere.
TEST(Files, MessagesSayWhenTheWorkingDirectoryIsGone) {
    const int here = ::open(".", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(here, 0);
    const auto gone = std::filesystem::temp_directory_path() / ("brimvale-gone-" + std::to_string(::getpid()));
    std::filesystem::create_directory(gone);
    ASSERT_EQ(::chdir(gone.c_str()), 0);
    std::filesystem::remove(gone);
    const std::string full = platform::full_path("assets/Minecraft.ttf");
    ASSERT_EQ(::fchdir(here), 0);
    ::close(here);
    EXPECT_EQ(full, (gone / "assets/Minecraft.ttf").string() + " (the working directory no longer exists)");
}

}  // namespace
