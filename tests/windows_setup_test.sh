#!/usr/bin/env bash
# The Windows setup as a player meets it, under wine: installed silently (/S)
# for the player alone; the game, its uninstaller, the Start-menu shortcut and
# the "Apps & features" entry in their places; a turn played from the
# shortcut; uninstalled silently, after which nothing it installed is left but
# the player's settings in %APPDATA%\brimvale.
#
# Usage: windows_setup_test.sh REPOSITORY_ROOT
# Skipped (status 77) when there is no setup (scripts/windows --build-only
# makes it) or no wine. Every wait is bounded; on failure the screenshots are
# kept and their folder named.
set -euo pipefail

[[ $# -eq 1 ]] || { echo "usage: $0 REPOSITORY_ROOT" >&2; exit 2; }
root="$(realpath "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
setup="$(ls -t "$root"/build-windows/brimvale-*-windows-x64-setup.exe 2>/dev/null | head -n1)" || true
if [[ -z "$setup" ]]; then
    echo "No Windows setup (scripts/windows --build-only makes one): skipped"
    exit 77
fi
for tool in wine Xvfb openbox xprop xdotool xwd convert; do
    command -v "$tool" >/dev/null && continue
    echo "$tool is not installed: the Windows setup is not tested"
    exit 77
done
version="$(basename "$setup" | sed 's/^brimvale-\(.*\)-windows-x64-setup\.exe$/\1/')"

shots="$(mktemp -d "${TMPDIR:-/tmp}/brimvale-windows-setup.XXXXXX")"
source "$here/xvfb.sh"
source "$here/wine.sh"
wine_prefix "$root"

installed="$(windows_folder LOCALAPPDATA)/Programs/Brimvale"
shortcut="$(windows_folder APPDATA)/Microsoft/Windows/Start Menu/Programs/Brimvale.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Brimvale'
# A setup of an earlier run may have left its files when that run failed.
rm -rf "$installed" "$shortcut"
wine reg delete "$key" /f >/dev/null 2>&1 || true

# --- Installed silently, without elevation, for the player alone.
status=0
timeout 120 wine "$setup" /S >"$shots/setup.out" 2>&1 || status=$?
timeout 60 wineserver -w || true
((status == 0)) || fail "the silent setup ended with status $status (see setup.out)"
for file in brimvale.exe uninstall.exe README.txt LICENSE.txt assets/Minecraft.ttf assets/goat_walk.png; do
    [[ -f "$installed/$file" ]] || fail "the setup left no $installed/$file"
done
[[ -f "$shortcut" ]] || fail "the setup made no Start-menu shortcut ($shortcut)"
# Every file of the zip, and nothing but the uninstaller besides.
diff <(cd "$root/build-windows/brimvale-$version" && find . -type f | sort) \
     <(cd "$installed" && find . -type f ! -name uninstall.exe | sort) >"$shots/files.diff" ||
    fail "the installed files are not the zip's (see files.diff)"

# "Apps & features": every value it shows.
wine reg query "$key" >"$shots/key.txt" 2>&1 || fail "no entry in Apps & features ($key; see key.txt)"
value() { tr -d '\r' <"$shots/key.txt" | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"; }
[[ "$(value DisplayName)" == Brimvale ]] || fail "DisplayName is not Brimvale (key.txt)"
[[ "$(value DisplayVersion)" == "$version" ]] || fail "DisplayVersion is not $version (key.txt)"
[[ -n "$(value Publisher)" ]] || fail "no Publisher (key.txt)"
[[ "$(value DisplayIcon)" == *'\brimvale.exe,0' ]] || fail "DisplayIcon is not the game's (key.txt)"
[[ "$(value UninstallString)" == *'\uninstall.exe"' ]] || fail "UninstallString names no uninstaller (key.txt)"
[[ "$(value QuietUninstallString)" == *'\uninstall.exe" /S' ]] || fail "QuietUninstallString lacks /S (key.txt)"
size=$(($(value EstimatedSize)))
((size > 5000 && size < 50000)) || fail "EstimatedSize is $size KiB (key.txt)"
[[ "$(value NoModify)" == 0x1 && "$(value NoRepair)" == 0x1 ]] || fail "NoModify and NoRepair are not set (key.txt)"

# --- A turn, started from the Start menu's shortcut as a player starts it.
# wine start opens the shortcut and returns at once (its /wait does not wait
# for a shortcut's program), and the game's status does not come back
# through it: this waits while the game's own process, of this wine prefix,
# runs.
game_process() {
    local pid
    for pid in $(pgrep -x brimvale.exe); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$pid" && return 0
    done
    return 1
}
start_from_shortcut() {
    wine start "$(winepath -w "$shortcut" | tr -d '\r')" || return 1
    local pid=""
    for _ in $(seq 300); do
        pid="$(game_process)" && break
        sleep 0.2
    done
    [[ -n "$pid" ]] || return 1
    while kill -0 "$pid" 2>/dev/null; do sleep 0.2; done
}
play_a_turn start_from_shortcut

# --- Uninstalled silently: the uninstaller copies itself away and runs from
# there, so wine's server is waited for until every program of it has ended.
end_wine
status=0
timeout 120 wine "$installed/uninstall.exe" /S >"$shots/uninstall.out" 2>&1 || status=$?
timeout 60 wineserver -w || true
((status == 0)) || fail "the silent uninstaller ended with status $status (see uninstall.out)"
[[ ! -e "$installed" ]] || fail "the uninstaller left $installed: $(cd "$installed" && find . | head -5 | tr '\n' ' ')"
[[ ! -e "$shortcut" ]] || fail "the uninstaller left the Start-menu shortcut"
wine reg query "$key" >/dev/null 2>&1 && fail "the uninstaller left the entry in Apps & features"
[[ -f "$settings_dir/settings.ini" ]] || fail "the uninstaller removed the player's settings, which stay"

rm -rf "$shots"
echo "The Windows setup $(basename "$setup") under wine: installed silently into %LOCALAPPDATA%\\Programs\\Brimvale" \
    "with a Start-menu shortcut and an Apps & features entry; a turn played from the shortcut; uninstalled silently," \
    "leaving only the settings in %APPDATA%."
