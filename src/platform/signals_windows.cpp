// Windows sends no signals. Its requests to end the game come as a console's
// control events (Ctrl+C, Ctrl+Break or the console's close button, in the
// console the game borrowed from the prompt that started it; a log-off or a
// shutdown) and as the session's end at the game's window
// (WM_QUERYENDSESSION, then WM_ENDSESSION). Each ends the game as SIGTERM
// does on Linux: an event of its own for the frame loop, and status 0.
// Nothing needs holding back while SDL starts its threads.
#include "platform/signals.h"

#include <SDL.h>

#include <atomic>

#include <windows.h>

namespace brimvale::platform {

namespace {

std::atomic<bool> end_requested{false};

// Windows runs this in a thread of its own for each console event, and ends
// the process once it returns from a log-off, shutdown or close. It is the
// watchdog too: the frame loop gets one second to end the game, as on Linux;
// should it be held (SDL waiting for the window, a file's open), the process
// ends here with status 0. Settings are saved when switched, so nothing is lost.
BOOL WINAPI on_console_event(DWORD) {
    end_requested = true;
    ::Sleep(1000);
    ::TerminateProcess(::GetCurrentProcess(), 0);
    return TRUE;
}

// Called by SDL's event pump in the game's own thread for each of the
// window's messages, before SDL's own handling. Once the session ends
// (WM_ENDSESSION with its wParam set) Windows ends the process as soon as the
// message is answered, so the game ends here with status 0; the question
// before it only warns the frame loop.
void SDLCALL on_window_message(void*, void*, unsigned int message, Uint64 ending, Sint64) {
    if (message == WM_QUERYENDSESSION) end_requested = true;
    if (message == WM_ENDSESSION && ending) ::ExitProcess(0);
}

}  // namespace

struct ProcessSignals::Saved {};

ProcessSignals::ProcessSignals() {
    // As on Linux: SDL installs no handlers of its own.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    ::SetConsoleCtrlHandler(on_console_event, TRUE);
    SDL_SetWindowsMessageHook(on_window_message, nullptr);
}

ProcessSignals::~ProcessSignals() {
    SDL_SetWindowsMessageHook(nullptr, nullptr);
    ::SetConsoleCtrlHandler(on_console_event, FALSE);
}

bool termination_requested() { return end_requested.exchange(false); }

// A windowed program may start without standard streams at all; Windows
// hands out no small numbers that a window system's connection could take
// instead, and a write to a missing stream fails quietly.
void open_missing_standard_streams() {}

// A write to a pipe whose reader has gone fails with an error on Windows; it
// never ends the process.
void ignore_broken_pipes() {}

}  // namespace brimvale::platform
