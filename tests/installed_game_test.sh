#!/usr/bin/env bash
# Installs the game as a system would (DESTDIR, prefix /usr) and plays it where
# it landed, which also shows that the tree is relocatable. Checks the installed
# files and, when their validators are installed, the desktop entry and the
# metainfo. The installed launcher, started from an empty directory, must name
# a missing data file with status 1 as the game does in a checkout; and on a
# private Xvfb server with a window manager it must show the scene, F11 must
# make the window the screen's size and then give the old size back, and Escape
# must end the game with status 0. The launcher hands on its arguments, and
# full screen is written to the settings file when it changes. A symbolic link
# to the launcher, on the PATH or relative, starts the game as well.
#
# Usage: installed_game_test.sh BUILD_DIRECTORY APP_ID VERSION
set -euo pipefail

[[ $# -eq 3 ]] || { echo "usage: $0 BUILD_DIRECTORY APP_ID VERSION" >&2; exit 2; }
build="$(realpath "$1")"
id=$2
release=$3
here="$(cd "$(dirname "$0")" && pwd)"
shots="$(mktemp -d "${TMPDIR:-/tmp}/brimvale-installed.XXXXXX")"
source "$here/xvfb.sh"
export XDG_CONFIG_HOME="$shots/config"  # never the player's settings

DESTDIR="$shots/root" cmake --install "$build" --prefix /usr >"$shots/install.log" 2>&1 ||
    fail "cmake --install failed (see install.log)"
usr="$shots/root/usr"

# --- The installed files.
expected=(
    games/brimvale lib/games/brimvale/brimvale lib/games/brimvale/assets/tree.png lib/games/brimvale/assets/icon.png
    share/games/brimvale/assets/goat_walk.png share/games/brimvale/assets/Minecraft.ttf
    share/games/brimvale/sounds/BUZZER.wav "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml"
    share/man/man6/brimvale.6.gz share/doc/brimvale/copyright share/doc/brimvale/changelog.gz
    share/doc/brimvale/LICENSE share/doc/brimvale/CREDITS.md
)
for size in 16 32 48 64 128 256; do expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png"); done
for file in "${expected[@]}"; do
    [[ -f "$usr/$file" ]] || fail "not installed: $file"
done
[[ -x "$usr/games/brimvale" && -x "$usr/lib/games/brimvale/brimvale" ]] || fail "the launcher or the program is not executable"
! grep -q "$shots" "$usr/games/brimvale" || fail "the launcher names the directory it was installed in"

if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$usr/share/applications/$id.desktop" || fail "desktop-file-validate found faults"
else
    echo "desktop-file-validate is not installed: the desktop entry is not validated"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml" >"$shots/appstream.log" 2>&1 ||
        { cat "$shots/appstream.log" >&2; fail "appstreamcli found faults in the metainfo"; }
else
    echo "appstreamcli is not installed: the metainfo is not validated"
fi

# --- The launcher hands its arguments on.
version="$("$usr/games/brimvale" --version)" || fail "the installed game's --version failed"
[[ "$version" == "brimvale $release" ]] || fail "the installed game's --version said \"$version\""

# --- A link to the launcher on the PATH, as a player makes one in ~/bin, and
# a relative one: the launcher finds its tree through either.
mkdir "$shots/bin"
ln -s "$usr/games/brimvale" "$shots/bin/brimvale"
ln -s ../root/usr/games/brimvale "$shots/bin/relative"
linked="$(PATH="$shots/bin:$PATH" brimvale --version 2>&1)" ||
    fail "the game started through a link on the PATH failed: $linked"
[[ "$linked" == "brimvale $release" ]] || fail "the game started through a link on the PATH said \"$linked\""
linked="$(cd / && "$shots/bin/relative" --version 2>&1)" || fail "the game started through a relative link failed: $linked"

# --- A missing data file: the same message and status as in a checkout.
empty="$shots/empty"
mkdir "$empty"
font="$usr/share/games/brimvale/assets/Minecraft.ttf"
mv "$font" "$font.away"
status=0
(cd "$empty" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$usr/games/brimvale") >"$shots/missing.out" \
    2>"$shots/missing.err" || status=$?
mv "$font.away" "$font"
((status == 1)) || fail "without the font the installed game ended with status $status, not 1 (see missing.err)"
grep -q "assets/Minecraft.ttf" "$shots/missing.err" || fail "without the font the message does not name it (see missing.err)"

# --- The installed game in a real window.
for tool in Xvfb openbox xprop xdotool xwd convert; do
    command -v "$tool" >/dev/null && continue
    echo "$tool is not installed: the installed game is not played in a window"
    rm -rf "$shots"
    exit 0
done
start_xvfb 1280x1024
start_window_manager
game_environment
(cd "$empty" && exec "$usr/games/brimvale") >"$shots/game.out" 2>"$shots/game.err" &
game_pid=$!
find_game_window
windowed="${win_w}x${win_h}"

# The green field left of the pen, and wood of the fence along its left side
# (158, 104, 56 in the fence tiles).
scene_shows() { region_has_colour scene 66CC0A 5 400 45 600 && region_has_colour scene 9E6838 50 300 100 700; }
wait_for_screen scene 10 scene_shows || fail "the installed game did not draw the field and the fence (scene.png)"

# Waits at most 5 seconds for the window to be $1 (WIDTHxHEIGHT).
window_becomes() {
    for _ in $(seq 50); do
        read_window_geometry
        [[ "${win_w}x${win_h}" == "$1" ]] && return 0
        sleep 0.1
    done
    return 1
}
# F11 is remembered in the settings file as soon as the window has switched;
# waits at most 5 seconds for the file to say $1.
settings="$XDG_CONFIG_HOME/brimvale/settings.ini"
settings_say() {
    for _ in $(seq 50); do
        grep -qx "$1" "$settings" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}
timeout 10 xdotool key F11
window_becomes 1280x1024 || fail "after F11 the window is ${win_w}x${win_h}, not the screen's 1280x1024"
settings_say fullscreen=true || fail "after F11 $settings does not say fullscreen=true"
timeout 10 xdotool key F11
window_becomes "$windowed" || fail "after a second F11 the window is ${win_w}x${win_h}, not $windowed again"
settings_say fullscreen=false || fail "after a second F11 $settings does not say fullscreen=false"

quit_with_escape

rm -rf "$shots"
echo "The installed game: files in place and valid, a missing file named with status 1, the scene drawn from an" \
    "empty directory, F11 to the screen's size and back, Escape quit with status 0."
