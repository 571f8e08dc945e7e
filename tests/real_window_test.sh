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
source "$here/xvfb.sh"

start_xvfb 1280x1024
# The game, as a player starts it, but with no sound card.
game_environment
(cd "$root" && exec "$game") >"$shots/game.out" 2>"$shots/game.err" &
game_pid=$!

find_game_window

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

quit_with_escape

rm -rf "$shots"
echo "The real window showed the typed answer, then the red X and the reset prompt; Escape quit with status 0."
