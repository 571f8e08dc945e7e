#!/usr/bin/env bash
# The real game started while a window manager starts, on fresh Xvfb servers.
# A manager that is not yet ready, or one that `--replace` is ending, can take
# the game's request to map its window and never act on it; SDL then waited
# for the map for good: no window, ever. The game must show its window anyway,
# and SIGTERM must end it with status 0:
#  - under a manager that forgets the first map request it gets (exactly that
#    fault, every time);
#  - with openbox started 0-200 ms after the game, and `openbox --replace`
#    right after the game starts (the real race, which a given start may or may
#    not hit).
#
# Usage: window_manager_start_test.sh GAME_EXECUTABLE REPOSITORY_ROOT FORGETFUL_WINDOW_MANAGER
# Every wait is bounded; on failure the logs are kept and their folder named.
set -euo pipefail

[[ $# -eq 3 ]] || { echo "usage: $0 GAME_EXECUTABLE REPOSITORY_ROOT FORGETFUL_WINDOW_MANAGER" >&2; exit 2; }
game="$(realpath "$1")"
root="$(realpath "$2")"
forgetful="$(realpath "$3")"
here="$(cd "$(dirname "$0")" && pwd)"
shots="$(mktemp -d "${TMPDIR:-/tmp}/brimvale-window-manager-start.XXXXXX")"
source "$here/xvfb.sh"

other_wm_pid=""
stop_all() {
    if [[ -n "$other_wm_pid" ]]; then kill "$other_wm_pid" 2>/dev/null || true; fi
    xvfb_cleanup
    # The next server may take the same display number: this one must have
    # removed its socket and lock first.
    if [[ -n "$xvfb_pid" ]]; then wait "$xvfb_pid" 2>/dev/null || true; fi
    other_wm_pid="" game_pid="" wm_pid="" xvfb_pid=""
    rm -f "$shots/display"
}
trap stop_all EXIT

start_game() {
    game_environment
    (cd "$root" && exec "$game") 2>>"$shots/game.err" &
    game_pid=$!
}

# The game's window must be mapped within 15 seconds (a sanitizer build on a
# busy machine starts slowly); then SIGTERM, and status 0.
expect_window_then_end() {
    local what=$1 status=0
    wait_for_window 15 --pid "$game_pid" --name '^Brimvale$' >/dev/null ||
        fail "$what: the game showed no window within 15 seconds"
    kill -TERM "$game_pid"
    for _ in $(seq 100); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$game_pid" 2>/dev/null && fail "$what: the game still runs 10 seconds after SIGTERM"
    wait "$game_pid" || status=$?
    game_pid=""
    ((status == 0)) || fail "$what: the game exited with status $status after SIGTERM (see game.err)"
    stop_all
}

start_xvfb 1024x768
"$forgetful" >"$shots/forgetful.out" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
    grep -q ready "$shots/forgetful.out" && break
    kill -0 "$wm_pid" 2>/dev/null || fail "the forgetful window manager ended early (see forgetful.out)"
    sleep 0.1
done
grep -q ready "$shots/forgetful.out" || fail "the forgetful window manager did not start within 10 seconds"
start_game
expect_window_then_end "under a manager that forgot the map request"

for delay in 0 0.05 0.1 0.15 0.2; do
    start_xvfb 1024x768
    start_game
    sleep "$delay"
    openbox --sm-disable >>"$shots/openbox.log" 2>&1 &
    wm_pid=$!
    expect_window_then_end "openbox started $delay s after the game"
done

for delay in 0 0.05; do
    start_xvfb 1024x768
    start_window_manager
    other_wm_pid=$wm_pid
    start_game
    sleep "$delay"
    openbox --sm-disable --replace >>"$shots/openbox.log" 2>&1 &
    wm_pid=$!
    expect_window_then_end "openbox --replace $delay s after the game"
done

rm -rf "$shots"
echo "The window showed under every window manager's start"
