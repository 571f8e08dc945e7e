// The real Linux game started as a process: missing or damaged data files,
// the command line, a missing icon, standard output without a reader, and a
// font library that cannot start.
#include "command_line.h"
#include "support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace brimvale;
using namespace brimvale::testing;

namespace {

// The real program, started from a working directory that lacks some of the
// data files it opens from there.
struct ProgramRun {
    int status = -1;
    std::string out, err;
};

ProgramRun run_game_in(const std::filesystem::path& dir, const std::string& environment = {},
                       const std::string& arguments = {}) {
    const auto out = dir / "stdout.txt", err = dir / "stderr.txt";
    const std::string command = "cd '" + dir.string() + "' && " + environment + "'" + BRIMVALE_GAME + "' " + arguments +
                                " >'" + out.string() + "' 2>'" + err.string() + "' </dev/null";
    ProgramRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    auto slurp = [](const std::filesystem::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    run.out = slurp(out);
    run.err = slurp(err);
    return run;
}

// The environment of a run with the stand-in font library, which fails to
// start and notes each window the program opens in `window_log`. The
// sanitizers' runtime need not come first: the stand-in only adds two functions.
std::string without_font_library(const std::filesystem::path& window_log) {
    return std::string("LD_PRELOAD='") + BRIMVALE_NO_FONT_LIBRARY +
           "' ASAN_OPTIONS=verify_asan_link_order=0 BRIMVALE_WINDOW_LOG='" + window_log.string() + "' ";
}

TEST(Program, MissingDataFilesEndItWithStatusOneAndTheFilesName) {
    const auto dir = std::filesystem::temp_directory_path() / ("brimvale-program-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "assets");

    // The font is the first file opened from the working directory.
    ProgramRun no_font = run_game_in(dir);
    EXPECT_EQ(no_font.status, 1);
    // Named by its full path: an installed game's player would not know where a relative one lies.
    EXPECT_NE(no_font.err.find((dir / "assets/Minecraft.ttf").string()), std::string::npos) << no_font.err;

    // The goat sheet has a message of its own, on standard output.
    std::filesystem::copy_file("assets/Minecraft.ttf", dir / "assets/Minecraft.ttf");
    ProgramRun no_sheet = run_game_in(dir);
    EXPECT_EQ(no_sheet.status, 1);
    EXPECT_NE(no_sheet.out.find("Unable to load spritesheet image: assets/goat_walk.png\n"), std::string::npos)
        << no_sheet.out;
    EXPECT_NE(no_sheet.err.find((dir / "assets/goat_walk.png").string()), std::string::npos) << no_sheet.err;
    std::filesystem::remove_all(dir);
}

// --help and --version answer on standard output; anything the game does not
// know ends it with status 2 and the usage on standard error before the
// start-up warnings and before any window opens (the stand-in font library
// would have both show).
TEST(Program, CommandLineAnswersOrRefusesBeforeAnyWindowOpens) {
    const auto dir = std::filesystem::temp_directory_path() / ("brimvale-command-line-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto log = dir / "windows.txt";
    const std::string environment = without_font_library(log);
    const ProgramRun help = run_game_in(dir, environment, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, usage());
    EXPECT_EQ(help.err, "");
    const ProgramRun version = run_game_in(dir, environment, "--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "brimvale " BRIMVALE_VERSION "\n");
    for (const auto& [arguments, problem] : {std::pair{"--fullscreen --bogus", "unknown option '--bogus'"},
                                             std::pair{"--window 12", "unexpected argument '12'"}}) {
        const ProgramRun wrong = run_game_in(dir, environment, arguments);
        EXPECT_EQ(wrong.status, 2) << arguments;
        EXPECT_EQ(wrong.out, "") << arguments;
        EXPECT_EQ(wrong.err, std::string("brimvale: ") + problem + "\n" + usage()) << arguments;
    }
    EXPECT_FALSE(std::filesystem::exists(log));
    std::filesystem::remove_all(dir);
}

// The window icon is the one picture the game can do without. Here the game
// is a copy whose pictures lack it: it says so in one line on standard error,
// naming the file, and plays on until SIGTERM (which the game's own signal
// handling turns into its request to end) ends it with status 0.
TEST(Program, WithoutItsIconTheGameSaysSoOnceAndPlays) {
    const auto dir = std::filesystem::temp_directory_path() / ("brimvale-no-icon-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    const std::filesystem::path game = dir / "brimvale", pictures = dir / "assets";
    std::filesystem::create_directories(pictures);
    std::filesystem::copy_file(BRIMVALE_GAME, game);
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(BRIMVALE_GAME).parent_path() / "assets"))
        if (entry.path().filename() != "icon.png")
            std::filesystem::copy_file(entry.path(), pictures / entry.path().filename());

    int err[2];
    ASSERT_EQ(pipe(err), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(err[1], 2);
        close(err[0]);
        close(err[1]);
        std::freopen("/dev/null", "r", stdin);
        std::freopen("/dev/null", "w", stdout);
        execl(game.c_str(), "brimvale", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(err[1]);
    // Reads standard error up to the end of its first line, or to its end.
    std::string said;
    const auto read_until = [&](bool first_line_only) {
        char c;
        while ((!first_line_only || said.find('\n') == std::string::npos) && read(err[0], &c, 1) == 1) said += c;
    };
    read_until(true);
    const std::string first_line = said;
    kill(pid, SIGTERM);
    read_until(false);
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_NE(first_line.find((pictures / "icon.png").string()), std::string::npos) << first_line;
    EXPECT_NE(first_line.find("without an icon"), std::string::npos) << first_line;
    EXPECT_EQ(said, first_line);
    std::filesystem::remove_all(dir);
}

// A font file cut to half its size still opens, but draws nothing: the game
// ends at once rather than run with every text invisible.
TEST(Program, AFontThatDrawsNothingEndsItWithStatusOneNamingTheFont) {
    const auto dir = std::filesystem::temp_directory_path() / ("brimvale-half-font-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    write_half_font(dir / "assets/Minecraft.ttf");
    const ProgramRun run = run_game_in(dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("assets/Minecraft.ttf"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");  // it ends before the goat sheet, which is not there
    std::filesystem::remove_all(dir);
}

// The goat sheet's line, written to a pipe whose reader has gone, used to end
// the game by SIGPIPE instead of with the sheet's own status.
TEST(Program, AStandardOutputWithoutAReaderIsIgnored) {
    const auto dir = std::filesystem::temp_directory_path() / ("brimvale-no-reader-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "assets");
    std::filesystem::copy_file("assets/Minecraft.ttf", dir / "assets/Minecraft.ttf");
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(ends[1], STDOUT_FILENO);
        ::dup2(::open("/dev/null", O_WRONLY), STDERR_FILENO);
        if (::chdir(dir.c_str()) == 0) ::execl(BRIMVALE_GAME, BRIMVALE_GAME, nullptr);
        ::_exit(127);
    }
    ::close(ends[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::filesystem::remove_all(dir);
}

TEST(Program, WithoutTheFontLibraryItWarnsOpensTheWindowAndEndsWithStatusOne) {
    const auto dir = std::filesystem::temp_directory_path() / ("brimvale-no-fonts-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto log = dir / "windows.txt";
    const std::string environment = without_font_library(log);
    const ProgramRun run = run_game_in(dir, environment);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "Warning, fonts disabled\n");
    EXPECT_EQ(run.err, "");
    std::ifstream windows(log);
    const std::string opened{std::istreambuf_iterator<char>(windows), {}};
    EXPECT_EQ(opened, "Brimvale\n");
    std::filesystem::remove_all(dir);
}

}  // namespace
