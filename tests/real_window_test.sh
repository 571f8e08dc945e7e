#!/usr/bin/env bash
# Plays one short turn of the real game in a real X window: the game runs on its
# own Xvfb server, xdotool types a wrong count ("12" is never the herd's size at
# the first difficulty, which draws 15 to 30 goats) and presses Return, and
# screenshots show the typed answer, then the red X over the pen and the
# "Press enter to reset" prompt. Escape must then end the game with status 0.
#
# Usage: real_window_test.sh GAME_EXECUTABLE REPOSITORY_ROOT
# Every wait is bounded; on failure the screenshots are kept and their folder named.
set -euo pipefail

[[ $# -eq 2 ]] || { echo "usage: $0 GAME_EXECUTABLE REPOSITORY_ROOT" >&2; exit 2; }
game="$(realpath "$1")"
root="$(realpath "$2")"
here="$(cd "$(dirname "$0")" && pwd)"
shots="$(mktemp -d "${TMPDIR:-/tmp}/brimvale-real-window.XXXXXX")"
xvfb_pid="" game_pid=""

cleanup() {
    if [[ -n "$game_pid" ]]; then kill "$game_pid" 2>/dev/null || true; fi
    if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "Screenshots and the game's output are kept in $shots" >&2
    exit 1
}

# --- The X server: Xvfb picks a free display itself and names it once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$shots/display" >"$shots/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [[ -s "$shots/display" ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb ended before it opened a display (see xvfb.log)"
    sleep 0.1
done
[[ -s "$shots/display" ]] || fail "Xvfb opened no display within 10 seconds"
DISPLAY=":$(head -n1 "$shots/display")"
export DISPLAY

# --- The game, as a player starts it, but with no sound card. The sanitizer
# build reports leaks at exit, so libraries' own leaks are filtered out (see lsan.supp).
# SDL's software renderer keeps Mesa's GL driver out of the process: that driver
# leaks at exit too and is unloaded before the leak report, so its frames have no
# name that a suppression could match. The window and its events are the same.
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/lsan.supp"
(cd "$root" && exec "$game") >"$shots/game.out" 2>"$shots/game.err" &
game_pid=$!

window="$(timeout 15 xdotool search --sync --onlyvisible --pid "$game_pid" --name '^Brimvale$' 2>/dev/null | head -n1)" ||
    true
[[ -n "$window" ]] || fail "no window named Brimvale appeared within 15 seconds (see game.err)"
eval "$(xdotool getwindowgeometry --shell "$window")"
win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT
timeout 10 xdotool windowfocus --sync "$window" || fail "the game's window did not take the keyboard focus"

# The window is the 1000x992 frame scaled to fit the screen; shot() keeps just
# the window, and the checks below name places in frame coordinates.
shot() {
    xwd -root -silent | convert xwd:- -crop "${win_w}x${win_h}+${win_x}+${win_y}" +repage "png:$shots/$1.png"
}
to_window_x() { echo $(($1 * win_w / 1000)); }
to_window_y() { echo $(($1 * win_h / 992)); }

# Whether the frame's rectangle (x0, y0)-(x1, y1) holds a pixel of exactly the
# colour given as hex (RRGGBB).
region_has_colour() {
    local picture=$1 colour=$2 x0 y0 x1 y1
    x0=$(to_window_x "$3") y0=$(to_window_y "$4") x1=$(to_window_x "$5") y1=$(to_window_y "$6")
    convert "$shots/$picture.png" -crop "$((x1 - x0))x$((y1 - y0))+$x0+$y0" +repage -format %c histogram:info:- |
        grep -qiE "#${colour}([^0-9A-F]|$)"
}

# Whether the frame's point (x, y) is the X overlay's red (214, 28, 28 in x.png).
is_overlay_red() {
    local at r g b
    at="$(to_window_x "$2"),$(to_window_y "$3")"
    read -r r g b < <(convert "$shots/$1.png" -format \
        "%[fx:int(255*p{$at}.r+0.5)] %[fx:int(255*p{$at}.g+0.5)] %[fx:int(255*p{$at}.b+0.5)]\n" info:) || return 1
    ((r >= 190 && g <= 60 && b <= 60))
}

# Takes screenshot $1 again and again, for at most $2 seconds, until the check
# named by the remaining arguments holds.
wait_for_screen() {
    local name=$1 deadline=$((SECONDS + $2))
    shift 2
    while ((SECONDS <= deadline)); do
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended early (see game.err)"
        shot "$name"
        "$@" && return 0
        sleep 0.2
    done
    return 1
}

# The answer field lies 100 pixels left of the frame's centre near the bottom;
# its cursor alone stands at the field's left edge, so black further right is
# the typed digits (field text is black, goats stay inside the pen above).
typed_answer_shows() { region_has_colour typed 000000 410 945 700 990; }

# "Press enter to reset" is drawn in (10, 10, 10) centred at y=496; the X hides
# its middle, its ends show. Goats' outlines are (20, 20, 20), so they do not count.
reset_prompt_shows() {
    is_overlay_red answered 500 496 && region_has_colour answered 0A0A0A 150 476 850 516
}

timeout 10 xdotool type --delay 50 12
wait_for_screen typed 10 typed_answer_shows || fail "the typed answer \"12\" never showed in the answer field (typed.png)"

timeout 10 xdotool key Return
wait_for_screen answered 5 reset_prompt_shows ||
    fail "after Return no red X over the pen's centre with \"Press enter to reset\" behind it (answered.png)"

timeout 10 xdotool key Escape
for _ in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "the game still runs 10 seconds after Escape"
status=0
wait "$game_pid" || status=$?
game_pid=""
((status == 0)) || fail "the game exited with status $status after Escape (see game.err)"

rm -rf "$shots"
echo "The real window showed the typed answer, then the red X and the reset prompt; Escape quit with status 0."
