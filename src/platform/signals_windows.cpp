// Windows sends no signals. Its requests to end the game come as a console's
// control events (Ctrl+C, Ctrl+Break or the console's close button, in the
// console the game borrowed from the prompt that started it; a log-off or a
// shutdown) and as the session's end at the game's window
// (WM_QUERYENDSESSION, then WM_ENDSESSION). Each ends the game as SIGTERM
// does on Linux, with status 0: the console's events as an event of their
// own for the frame loop, the session's end at once.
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

// The session's end is sent to the game's window (SendMessage), which SDL's
// message hook never sees: it sees only the messages its pump takes from the
// queue. A hook on the game's thread sees every message sent to its windows,
// before their procedure does. The game ends at the question already
// (WM_QUERYENDSESSION), with status 0: a game has nothing to keep (settings
// are saved when switched), and a frame loop that ended only after its
// answer raced the end that Windows (and wine) then makes of the process. A
// WM_ENDSESSION that comes without the question ends it the same way.
HHOOK session_hook = nullptr;

LRESULT CALLBACK on_sent_message(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HC_ACTION) {
        const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lparam);
        if (sent->message == WM_QUERYENDSESSION || (sent->message == WM_ENDSESSION && sent->wParam))
            ::TerminateProcess(::GetCurrentProcess(), 0);
    }
    return ::CallNextHookEx(nullptr, code, wparam, lparam);
}

}  // namespace

struct ProcessSignals::Saved {};

ProcessSignals::ProcessSignals() {
    // As on Linux: SDL installs no handlers of its own.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    ::SetConsoleCtrlHandler(on_console_event, TRUE);
    // The window does not exist yet: the hook is the thread's, and so covers it.
    session_hook = ::SetWindowsHookExW(WH_CALLWNDPROC, on_sent_message, nullptr, ::GetCurrentThreadId());
}

ProcessSignals::~ProcessSignals() {
    if (session_hook) ::UnhookWindowsHookEx(session_hook);
    session_hook = nullptr;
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
