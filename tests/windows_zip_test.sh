#!/usr/bin/env bash
# The Windows release as a player gets it: the zip unpacked into a fresh
# folder whose name has a space and letters outside ASCII, the game started
# under wine from another working directory, on its own Xvfb server with a
# window manager. Screenshots must show the green field and the fence, then,
# after a typed wrong count and Return, the red X over the pen; Escape must
# end it with status 0. With a data file missing it must end with status 1,
# first naming the file by its full path (with SDL's dummy drivers, so that no
# message box waits for a click), last, started as a player starts it, in a
# message box that Return closes; and so must a mistyped option, with status 2,
# where no console reads it.
#
# Usage: windows_zip_test.sh REPOSITORY_ROOT
# Skipped (status 77) when there is no zip (scripts/windows --build-only
# makes it) or no wine. Every wait is bounded; on failure the screenshots are
# kept and their folder named.
set -euo pipefail

[[ $# -eq 1 ]] || { echo "usage: $0 REPOSITORY_ROOT" >&2; exit 2; }
root="$(realpath "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
zip="$(ls -t "$root"/build-windows/brimvale-*-windows-x64.zip 2>/dev/null | head -n1)" || true
if [[ -z "$zip" ]]; then
    echo "No Windows build (scripts/windows --build-only makes one): skipped"
    exit 77
fi
for tool in wine Xvfb openbox xprop xdotool xwd convert; do
    command -v "$tool" >/dev/null && continue
    echo "$tool is not installed: the Windows zip is not tested"
    exit 77
done

shots="$(mktemp -d "${TMPDIR:-/tmp}/brimvale-windows-zip.XXXXXX")"
source "$here/xvfb.sh"
source "$here/wine.sh"
wine_prefix "$root"

player="$shots/Spiele für Jürgen ☺ 山羊"
mkdir -p "$player" "$shots/elsewhere"
(cd "$player" && cmake -E tar xf "$zip") || fail "cannot unpack $zip"
game="$(ls -d "$player"/brimvale-*/brimvale.exe)"

# --- A data file missing: status 1, its full path named on standard error.
font="$(dirname "$game")/assets/Minecraft.ttf"
mv "$font" "$font.away"
status=0
(cd "$shots/elsewhere" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 wine "$game") \
    >"$shots/missing.out" 2>"$shots/missing.err" || status=$?
mv "$font.away" "$font"
((status == 1)) || fail "without the font the game ended with status $status, not 1 (see missing.err)"
grep -qF "cannot open font $(winepath -w "$font" | tr -d '\r'): the file does not exist" "$shots/missing.err" ||
    fail "without the font the message does not name it by its full path (see missing.err)"

# --- The game in a real window, started from elsewhere.
play_a_turn wine "$game"

# The message boxes below as a player meets them: with SDL's own video driver
# (the test command's dummy one shows no box at all) and no sound card.
unset SDL_VIDEODRIVER SDL_RENDER_DRIVER
export SDL_AUDIODRIVER=dummy

# A missing font, as a player would meet it: a message box titled Brimvale,
# far smaller than the game's window, which Return closes; status 1.
mv "$font" "$font.away"
(cd "$shots/elsewhere" && exec wine "$game") >"$shots/box.out" 2>"$shots/box.err" &
game_pid=$!
close_message_box box 300
mv "$font.away" "$font"
((box_status == 1)) || fail "after the message box the game ended with status $box_status, not 1 (see box.err)"

# A mistyped option where standard error leads nowhere, as from a shortcut on
# Windows (here: started through start, with the terminal's streams closed):
# the usage in a message box, status 2.
(cd "$shots/elsewhere" && exec wine start /wait /unix "$game" --fulscreen <&- >&- 2>&-) &
game_pid=$!
close_message_box usage 1000
((box_status == 2)) || fail "after the usage's message box the game ended with status $box_status, not 2 (usage.png)"

rm -rf "$shots"
echo "The Windows zip, unpacked into a folder with a space and non-ASCII letters and started under wine from" \
    "another folder: a missing font named with status 1 and in a message box; a mistyped option in a message box" \
    "with status 2; the field and the fence, the red X" \
    "after a wrong answer," \
    "F1 saved in %APPDATA%, Escape quit with status 0."
