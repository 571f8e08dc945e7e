#include "platform/signals.h"

#include <SDL.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace brimvale::platform {

namespace {

// A closed terminal (SIGHUP) ends the game as a request does; SIGQUIT keeps
// its default, a core dump for whoever asked for one.
constexpr int termination_signals[] = {SIGTERM, SIGINT, SIGHUP};

// Set by the watchdog when a request to end the game came to the process.
std::atomic<bool> watchdog_saw_request{false};
// The process whose watchdog runs: a child forked from the game has none.
std::atomic<pid_t> watched_process{0};

// The watchdog: a thread that takes the process's requests to end the game,
// passes each to the frame loop (termination_requested()), and gives the loop
// one second to end the game. Where the loop cannot take it in time (blocked
// in SDL, in Xlib waiting for the window system, in a file's open), the
// thread ends the process with status 0: nothing is lost, since settings are
// saved when switched. It needs no signal handler: the signals are held back
// in every thread, and it waits for them with sigwaitinfo().
void watch(sigset_t requests) {
    for (;;) {
        if (sigwaitinfo(&requests, nullptr) > 0) break;
    }
    watchdog_saw_request = true;
    timespec second{1, 0};
    while (nanosleep(&second, &second) != 0 && errno == EINTR) {
    }
    ::_exit(0);
}

}  // namespace

struct ProcessSignals::Saved {
    sigset_t mask;
};

ProcessSignals::ProcessSignals() : saved_(std::make_unique<Saved>()) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : termination_signals) {
        struct sigaction action {};
        // One the game was started to ignore (a background job's Ctrl+C) stays ignored.
        if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) continue;
        sigaddset(&held, signal);
    }
    pthread_sigmask(SIG_BLOCK, &held, &saved_->mask);
    // The watchdog starts with the signals held back, as every later thread does.
    if (watched_process.exchange(::getpid()) != ::getpid()) std::thread(watch, held).detach();
}

ProcessSignals::~ProcessSignals() {
    // A request that came after the last frame is answered by the game's end anyway.
    while (termination_requested()) {
    }
    pthread_sigmask(SIG_SETMASK, &saved_->mask, nullptr);
}

// A request sent to the process goes to the watchdog; one sent to the game's
// own thread (raise()) waits there.
bool termination_requested() {
    sigset_t waiting;
    sigemptyset(&waiting);
    for (const int signal : termination_signals) sigaddset(&waiting, signal);
    const timespec no_wait{0, 0};
    return sigtimedwait(&waiting, nullptr, &no_wait) > 0 || watchdog_saw_request.exchange(false);
}

void ignore_broken_pipes() { ::signal(SIGPIPE, SIG_IGN); }

void open_missing_standard_streams() {
    // open() gives the lowest free descriptor: once it is past 2, all three are there.
    for (;;) {
        const int fd = ::open("/dev/null", O_RDWR);
        if (fd < 0) return;
        if (fd > STDERR_FILENO) {
            ::close(fd);
            return;
        }
    }
}

}  // namespace brimvale::platform
