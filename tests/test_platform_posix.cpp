// The platform layer's cases of Linux's own: signals that ask the game to
// end, and standard streams missing at its start.
#include "events_test.h"
#include "platform.h"

#include <gtest/gtest.h>

#include <csignal>
#include <variant>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace brimvale;
using namespace brimvale::events_testing;

namespace {

// The system's request to end the game is an event of its own, never the
// window's close button, and it is taken once. raise() sends it to this very
// thread, which the running libraries have told to hold it for the event pump.
TEST_F(EventsTest, TheSystemsRequestToEndIsAnEventOfItsOwn) {
    const platform::ProcessSignals signals;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        key_down(SDLK_a);
        ASSERT_EQ(::raise(signal), 0);
        auto events = platform::take_events();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(press(events[0]).name, "a");
        EXPECT_TRUE(std::holds_alternative<TerminateRequest>(events[1]));
        EXPECT_TRUE(platform::take_events().empty());
    }
}

// Where the game cannot take the request in its frame loop (here it never
// looks; in play, SDL waiting for a window manager that never maps the
// window, or an X authority file that is a named pipe), the watchdog ends it
// with status 0 a second later. Without a watchdog the child's alarm ends it
// after ten seconds, killed by SIGALRM.
TEST(Process, ARequestToEndEndsAGameThatNeverLooks) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::alarm(10);
            const platform::ProcessSignals signals;
            if (::write(ready[1], "y", 1) != 1) ::_exit(3);
            for (;;) ::pause();
        }
        char byte;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        ASSERT_EQ(::kill(child, signal), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
}

// A game started without a standard output and error (`brimvale >&- 2>&-`)
// gets /dev/null in their place, before anything else can take those descriptors.
TEST(Process, MissingStandardStreamsAreOpenedOnDevNull) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(STDOUT_FILENO);
        ::close(STDERR_FILENO);
        platform::open_missing_standard_streams();
        struct stat null {
        }, out{}, err{};
        const bool opened = ::stat("/dev/null", &null) == 0 && ::fstat(STDOUT_FILENO, &out) == 0 &&
                            ::fstat(STDERR_FILENO, &err) == 0 && out.st_rdev == null.st_rdev &&
                            err.st_rdev == null.st_rdev;
        ::_exit(opened ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
