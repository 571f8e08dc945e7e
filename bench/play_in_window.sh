#!/usr/bin/env bash
# Plays the real game as a player would, in a real window on a private Xvfb
# server with SDL's software renderer, and reports what a player feels: the
# peak memory (VmHWM), the longest gap between two shown frames when a turn
# starts, and the frames' pacing while turns run.
#
# Ten wrong answers ("0" is never a herd's size) bring the hardest difficulty
# (105 to 210 goats); then come four more turns there. Every Enter that starts
# a turn is noted, and each frame's showing comes from present_times.so.
#
# Usage: bench/play_in_window.sh GAME_EXECUTABLE PRESENT_TIMES_SO  (from the repository root)
set -euo pipefail
[[ $# -eq 2 ]] || { echo "usage: $0 GAME_EXECUTABLE PRESENT_TIMES_SO" >&2; exit 2; }
game="$(realpath "$1")" shim="$(realpath "$2")"
work="$(mktemp -d "${TMPDIR:-/tmp}/brimvale-play.XXXXXX")"
xvfb_pid="" game_pid=""
cleanup() {
    if [[ -n "$game_pid" ]]; then kill "$game_pid" 2>/dev/null || true; fi
    if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1100x1100x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
export XDG_CONFIG_HOME="$work/config"  # the default settings, whatever the player saved
BRIMVALE_PRESENT_LOG="$work/presents" LD_PRELOAD="$shim" "$game" >/dev/null 2>&1 &
game_pid=$!
window="$(timeout 20 xdotool search --sync --onlyvisible --pid "$game_pid" --name '^Brimvale$' | head -n1)"
timeout 10 xdotool windowfocus --sync "$window"
sleep 1

now_ns() { date +%s%N; }
turn() {  # a wrong answer, a moment of the stopped turn, then Enter for the next turn
    xdotool type --delay 30 0
    sleep 0.3
    xdotool key Return
    sleep 0.6
    now_ns >>"$work/turn_starts"
    xdotool key Return
    sleep 0.8
}
for _ in $(seq 10); do turn; done
: >"$work/turn_starts"  # only the turns at the hardest difficulty count
for _ in $(seq 4); do turn; done
hwm="$(awk '/VmHWM/ {print $2, $3}' "/proc/$game_pid/status")"
xdotool key Escape
wait "$game_pid" || true
game_pid=""

echo "peak memory (VmHWM) after four turns of 105-210 goats: $hwm"
awk -v starts="$work/turn_starts" '
    BEGIN { while ((getline t < starts) > 0) start[++n] = t }
    { shown[++m] = $1 }
    END {
        # Longest gap among the frames shown in the half second after each Enter.
        for (i = 1; i <= n; i++) {
            worst = 0
            for (j = 2; j <= m; j++)
                if (shown[j] > start[i] && shown[j] < start[i] + 5e8 && shown[j] - shown[j - 1] > worst)
                    worst = shown[j] - shown[j - 1]
            printf "turn %d at the hardest difficulty: longest frame gap after Enter %.1f ms\n", i, worst / 1e6
        }
        # Pacing: every gap between frames after the first second.
        for (j = 2; j <= m; j++) {
            if (shown[j] < shown[1] + 1e9) continue
            gap = (shown[j] - shown[j - 1]) / 1e6
            count++; sum += gap; squares += gap * gap
            if (min == "" || gap < min) min = gap
            if (gap > 25) late++
        }
        mean = sum / count
        printf "frame pacing over %d frames: mean %.3f ms (%.2f per second), sd %.3f ms, shortest %.3f ms, %d over 25 ms\n",
               count, mean, 1000 / mean, sqrt(squares / count - mean * mean), min, late
    }' "$work/presents"
