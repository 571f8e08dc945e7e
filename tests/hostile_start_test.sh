#!/usr/bin/env bash
# The real game started as a script or a small screen starts it, in a real X
# window on its own Xvfb server with a window manager: a 320x240 screen, the
# game's standard output closed and a sound driver that does not exist. Its
# window must fit the screen, frame and title bar included, and SIGTERM must
# end it with status 0 (a closed standard output once let the window system's
# connection take its descriptor: the sound warning went into the X protocol
# stream and the game hung, deaf to SIGTERM). Held at a named pipe that
# XAUTHORITY names, before any window, SIGTERM must still end it with status 0.
#
# Usage: hostile_start_test.sh GAME_EXECUTABLE REPOSITORY_ROOT
# Every wait is bounded; on failure the screenshots and logs are kept and their folder named.
set -euo pipefail

[[ $# -eq 2 ]] || { echo "usage: $0 GAME_EXECUTABLE REPOSITORY_ROOT" >&2; exit 2; }
game="$(realpath "$1")"
root="$(realpath "$2")"
here="$(cd "$(dirname "$0")" && pwd)"
shots="$(mktemp -d "${TMPDIR:-/tmp}/brimvale-hostile-start.XXXXXX")"
source "$here/xvfb.sh"

screen_w=320 screen_h=240
start_xvfb "${screen_w}x${screen_h}"
start_window_manager
game_environment
export SDL_AUDIODRIVER=bogus
(cd "$root" && exec "$game" >&-) 2>"$shots/game.err" &
game_pid=$!

find_game_window
# Whether the window with the window manager's frame around it fits the screen.
fits_the_screen() {
    local left right top bottom
    # xwininfo, not xdotool: xdotool counts the frame into a framed window's place.
    read -r win_x win_y win_w win_h < <(timeout 10 xwininfo -id "$window" | awk -F: '
        /Absolute upper-left X/ {x = $2} /Absolute upper-left Y/ {y = $2} /Width/ {w = $2} /Height/ {h = $2}
        END {print x, y, w, h}')
    read -r left right top bottom < <(timeout 10 xprop -id "$window" _NET_FRAME_EXTENTS |
        sed -n 's/.*= *\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\).*/\1 \2 \3 \4/p')
    [[ -n "${bottom:-}" ]] || return 1
    outer="$((win_w + left + right))x$((win_h + top + bottom))+$((win_x - left))+$((win_y - top))"
    ((win_x - left >= 0 && win_y - top >= 0 && win_x + win_w + right <= screen_w &&
        win_y + win_h + bottom <= screen_h))
}
# The game fits its window once the window manager has told the frame's size.
outer="unknown"
for _ in $(seq 50); do
    fits_the_screen && break
    sleep 0.1
done
fits_the_screen || fail "the window with its frame ($outer) does not fit the ${screen_w}x${screen_h} screen"

kill -TERM "$game_pid"
for _ in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "the game still runs 10 seconds after SIGTERM"
status=0
wait "$game_pid" || status=$?
game_pid=""
((status == 0)) || fail "the game exited with status $status after SIGTERM (see game.err)"

# XAUTHORITY naming a named pipe holds Xlib in its open for good, before any
# window or frame: SIGTERM must end the game within a second anyway (the
# watchdog), with status 0. The game is in that open once the kernel says it
# waits for a partner at the pipe.
mkfifo "$shots/authority"
(cd "$root" && XAUTHORITY="$shots/authority" exec "$game") 2>"$shots/fifo.err" &
game_pid=$!
for _ in $(seq 100); do
    [[ "$(cat "/proc/$game_pid/wchan" 2>/dev/null)" == wait_for_partner ]] && break
    sleep 0.1
done
[[ "$(cat "/proc/$game_pid/wchan" 2>/dev/null)" == wait_for_partner ]] ||
    fail "the game did not wait at the named pipe XAUTHORITY names within 10 seconds (see fifo.err)"
kill -TERM "$game_pid"
# A second for the watchdog, and room for a busy machine.
for _ in $(seq 30); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "held at a named pipe as XAUTHORITY, the game still runs 3 seconds after SIGTERM"
status=0
wait "$game_pid" || status=$?
game_pid=""
((status == 0)) || fail "held at a named pipe as XAUTHORITY, the game exited with status $status after SIGTERM (see fifo.err)"

rm -rf "$shots"
echo "On a ${screen_w}x${screen_h} screen the window with its frame ($outer) fit; without a standard output SIGTERM" \
    "ended the game with status 0, and so it did with the game held at a named pipe as XAUTHORITY."
