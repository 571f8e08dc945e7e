# Helpers for tests that play the real game in a real X window on a private
# Xvfb server, with real key presses and screenshots; sourced by those tests.
#
# The sourcing script sets `shots` (a folder for screenshots and logs, kept on
# failure) before calling anything here; `game_pid` names the running game.
# Every wait is bounded.

xvfb_pid="" wm_pid="" game_pid=""

xvfb_cleanup() {
    if [[ -n "$game_pid" ]]; then kill "$game_pid" 2>/dev/null || true; fi
    if [[ -n "$wm_pid" ]]; then kill "$wm_pid" 2>/dev/null || true; fi
    if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
trap xvfb_cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "Screenshots and the game's output are kept in $shots" >&2
    exit 1
}

# Starts an X server with a screen of $1 (WIDTHxHEIGHT) and points DISPLAY at
# it. Xvfb picks a free display itself and names it once it accepts clients.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$shots/display" >"$shots/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [[ -s "$shots/display" ]] && break
        kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb ended before it opened a display (see xvfb.log)"
        sleep 0.1
    done
    [[ -s "$shots/display" ]] || fail "Xvfb opened no display within 10 seconds"
    DISPLAY=":$(head -n1 "$shots/display")"
    export DISPLAY
}

# Starts openbox, a window manager: full screen is something a window asks of
# the window manager.
start_window_manager() {
    openbox --sm-disable >"$shots/openbox.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
        kill -0 "$wm_pid" 2>/dev/null || fail "openbox ended before it managed the screen (see openbox.log)"
        sleep 0.1
    done
    fail "openbox did not manage the screen within 10 seconds"
}

# The environment that the game runs in here: the X server, no sound card,
# settings kept among the test's own files (never the player's), and the
# sanitizer build's leak report without the libraries' own leaks (see
# lsan.supp). SDL's software renderer keeps Mesa's GL driver out of the process:
# that driver leaks at exit too and is unloaded before the leak report, so its
# frames have no name that a suppression could match. The window and its events
# are the same.
game_environment() {
    unset SDL_VIDEODRIVER
    export SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
    export XDG_CONFIG_HOME="$shots/config"
    export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "${BASH_SOURCE[0]}")/lsan.supp"
}

# wait_for_window SECONDS CRITERIA... prints the first visible window that
# xdotool's search CRITERIA find, asking again every 0.2 s until SECONDS have
# passed; it fails if none showed. Not xdotool's own --sync: Debian's xdotool
# ends its whole search with BadWindow when any window of the display closes
# while it looks at it, and wine opens and closes windows of its own while a
# program starts.
wait_for_window() {
    local seconds=$1 found
    shift
    for _ in $(seq $((seconds * 5))); do
        found="$(xdotool search --onlyvisible "$@" 2>/dev/null | head -n1)" || true
        [[ -n "$found" ]] && echo "$found" && return 0
        sleep 0.2
    done
    return 1
}

# Finds the game's window, named Brimvale, reads its place and size into
# win_x, win_y, win_w and win_h, and gives it the keyboard.
find_game_window() {
    window="$(wait_for_window 15 --pid "$game_pid" --name '^Brimvale$')" || true
    [[ -n "$window" ]] || fail "no window named Brimvale appeared within 15 seconds (see game.err)"
    read_window_geometry
    timeout 10 xdotool windowfocus --sync "$window" || fail "the game's window did not take the keyboard focus"
}

read_window_geometry() {
    eval "$(timeout 10 xdotool getwindowgeometry --shell "$window")"
    win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT
}

# The window is the 1000x992 frame scaled to fit the screen; shot() keeps just
# the window, and the checks name places in frame coordinates.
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

# Whether screenshot $1's frame point ($2, $3) is the X overlay's red (214, 28, 28 in x.png).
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

# Presses Escape and expects the game to end within 10 seconds with status 0.
quit_with_escape() {
    timeout 10 xdotool key Escape
    for _ in $(seq 100); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$game_pid" 2>/dev/null && fail "the game still runs 10 seconds after Escape"
    local status=0
    wait "$game_pid" || status=$?
    game_pid=""
    ((status == 0)) || fail "the game exited with status $status after Escape (see game.err)"
}
