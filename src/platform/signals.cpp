#include "platform/signals.h"

#include <SDL.h>

#include <ctime>

#include <fcntl.h>
#include <unistd.h>

namespace brimvale::platform {

namespace {

// A closed terminal (SIGHUP) ends the game as a request does; SIGQUIT keeps
// its default, a core dump for whoever asked for one.
constexpr int termination_signals[] = {SIGTERM, SIGINT, SIGHUP};

}  // namespace

ProcessSignals::ProcessSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : termination_signals) {
        struct sigaction action {};
        // One the game was started to ignore (a background job's Ctrl+C) stays ignored.
        if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) continue;
        sigaddset(&held, signal);
    }
    pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

ProcessSignals::~ProcessSignals() {
    // A request that came after the last frame is answered by the game's end anyway.
    while (termination_requested()) {
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

bool termination_requested() {
    sigset_t waiting;
    sigemptyset(&waiting);
    for (const int signal : termination_signals) sigaddset(&waiting, signal);
    const timespec no_wait{0, 0};
    return sigtimedwait(&waiting, nullptr, &no_wait) > 0;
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
