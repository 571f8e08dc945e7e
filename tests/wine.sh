# Helpers for the tests that play the Windows release under wine, sourced
# after xvfb.sh by windows_zip_test.sh and windows_setup_test.sh.
#
# wine_prefix ROOT makes ready the tests' own wine prefix, kept beside the
# build so that the next run does not make a new one (half a minute), and
# removes the game's settings in it; it sets settings_dir to the Unix path of
# %APPDATA%\brimvale. play_a_turn then plays the game that its arguments
# start, in a real window.

# Wine's server and its desktop process outlive the programs for a while and
# keep the X display they started with: each run starts afresh, on its own.
end_wine() { wineserver -k 2>/dev/null || true; }

# Wine's name for a Windows folder variable (APPDATA, LOCALAPPDATA), as a Unix path.
windows_folder() {
    winepath -u "$(wine cmd /c "echo %$1%" 2>/dev/null | tr -d '\r')" 2>/dev/null
}

wine_prefix() {
    export WINEPREFIX="$1/build-windows/wine-test" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    trap 'end_wine; xvfb_cleanup' EXIT
    end_wine
    [[ -f "$WINEPREFIX/system.reg" ]] || wineboot --init >"$shots/wineboot.log" 2>&1 ||
        fail "wine could not make its prefix (see wineboot.log)"
    settings_dir="$(windows_folder APPDATA)/brimvale"
    rm -rf "$settings_dir"
}

# Plays a turn of the game that "$@" starts (from the folder $shots/elsewhere),
# on its own Xvfb server with a window manager, as a player starts it: SDL's
# own choice of video driver and renderer, but no sound card (and none of this
# machine's sound in wine). Screenshots must show the green field and the
# fence, then, after a typed wrong count and Return, the red X over the pen;
# F1 must be saved in %APPDATA%, Escape must end the game with status 0.
# The command may be a function of the test's own.
play_a_turn() {
    end_wine
    start_xvfb 1280x1024
    start_window_manager
    mkdir -p "$shots/elsewhere"
    (
        unset SDL_VIDEODRIVER SDL_RENDER_DRIVER
        export SDL_AUDIODRIVER=dummy
        cd "$shots/elsewhere" && "$@"
    ) >"$shots/game.out" 2>"$shots/game.err" &
    game_pid=$!
    # Under wine the window belongs to a wine process, not to the one started here.
    window="$(wait_for_window 60 --name '^Brimvale$')" || true
    [[ -n "$window" ]] || fail "no window named Brimvale appeared within 60 seconds (see game.err)"
    read_window_geometry
    timeout 10 xdotool windowfocus --sync "$window" || fail "the game's window did not take the keyboard focus"

    # The green field left of the pen and the fence's wood, as in the installed game's test.
    scene_shows() { region_has_colour scene 66CC0A 5 400 45 600 && region_has_colour scene 9E6838 50 300 100 700; }
    wait_for_screen scene 60 scene_shows || fail "the game did not draw the field and the fence (scene.png)"

    # "12" is never the herd's size at the first difficulty; the X's red (214, 28, 28)
    # covers the pen's centre.
    timeout 10 xdotool type --delay 100 12
    timeout 10 xdotool key Return
    wait_for_screen answered 20 is_overlay_red answered 500 496 ||
        fail "after a typed \"12\" and Return no red X over the pen's centre (answered.png)"

    # F1 is remembered in %APPDATA%\brimvale\settings.ini.
    timeout 10 xdotool key F1
    for _ in $(seq 100); do
        grep -q '^subtitles=' "$settings_dir/settings.ini" 2>/dev/null && break
        sleep 0.1
    done
    grep -q '^subtitles=' "$settings_dir/settings.ini" 2>/dev/null ||
        fail "after F1 there is no $settings_dir/settings.ini"

    timeout 10 xdotool key Escape
    for _ in $(seq 200); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$game_pid" 2>/dev/null && fail "the game still runs 20 seconds after Escape"
    local status=0
    wait "$game_pid" || status=$?
    game_pid=""
    ((status == 0)) || fail "the game exited with status $status after Escape (see game.err)"
}

# Waits (at most 60 seconds) for the running game's message box: a window
# titled Brimvale lower than $2 pixels; screenshot $1 shows the screen with
# it. Return closes it, and the game must end within 10 seconds; its status
# lands in box_status.
close_message_box() {
    local name=$1 highest=$2 box="" window
    for _ in $(seq 300); do
        for window in $(xdotool search --onlyvisible --name '^Brimvale$' 2>/dev/null); do
            eval "$(xdotool getwindowgeometry --shell "$window")"
            ((HEIGHT < highest)) && box=$window
        done
        [[ -n "$box" ]] && break
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.2
    done
    xwd -root -silent | convert xwd:- "png:$shots/$name.png"
    [[ -n "$box" ]] || fail "no message box showed within 60 seconds ($name.png)"
    timeout 10 xdotool windowfocus --sync "$box" key Return || fail "the message box did not take Return ($name.png)"
    for _ in $(seq 100); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$game_pid" 2>/dev/null && fail "the game still runs 10 seconds after its message box closed"
    box_status=0
    wait "$game_pid" || box_status=$?
    game_pid=""
}
