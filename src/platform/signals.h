// The process as the system starts and signals it: its request to end the
// game (SIGTERM from a shutdown or kill, SIGINT from Ctrl+C in the terminal,
// SIGHUP when that terminal is closed) reaches the game as an event of its
// own, also in the frames that wait for a voice line; a standard output whose
// reader has gone no longer ends the game, and one it was started without is
// /dev/null.
#pragma once

#include <memory>

namespace brimvale::platform {

// While it lives, the requests to end the game wait for the event pump
// (termination_requested()) instead of ending the process or passing through
// SDL, which would make them look like the window's close button. Made before
// SDL starts, so that every thread SDL starts leaves them to the main thread.
// A watchdog gives the frame loop one second to take a request; where the
// loop is held (SDL or the window system waiting for good), it ends the
// process with status 0, so a request always ends the game within a second.
class ProcessSignals {
public:
    ProcessSignals();
    ~ProcessSignals();
    ProcessSignals(const ProcessSignals&) = delete;
    ProcessSignals& operator=(const ProcessSignals&) = delete;

private:
    struct Saved;  // what to restore: the signal mask the game started with, where there is one
    std::unique_ptr<Saved> saved_;
};

// Whether the system has asked the game to end since the last call.
bool termination_requested();

// Opens /dev/null on each of standard input, output and error that the game
// was started without (`brimvale >&-`). Called first, before anything opens a
// file or a socket: such a descriptor would otherwise be the lowest free one,
// and a line meant for standard output would go into, say, the window
// system's connection.
void open_missing_standard_streams();

// From now on, for good, a write to a pipe whose reader has gone fails
// quietly instead of ending the game.
void ignore_broken_pipes();

}  // namespace brimvale::platform
