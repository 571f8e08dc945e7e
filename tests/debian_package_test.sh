#!/usr/bin/env bash
# Builds the Debian package as a release would (an optimised build of its own,
# then cpack -G DEB) and checks it: named brimvale_<version>_<arch>.deb, every
# file under /usr, the dependencies computed from the linked libraries, the
# copyright file and changelog, a stripped program, and no lintian errors.
#
# Usage: debian_package_test.sh SOURCE_DIRECTORY WORK_DIRECTORY
set -euo pipefail

[[ $# -eq 2 ]] || { echo "usage: $0 SOURCE_DIRECTORY WORK_DIRECTORY" >&2; exit 2; }
source_dir="$(realpath "$1")"
work="$2"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cmake -S "$source_dir" -B "$work" -DCMAKE_BUILD_TYPE=Release >"$work.log" 2>&1 || fail "configuring failed (see $work.log)"
cmake --build "$work" -j2 --target brimvale >>"$work.log" 2>&1 || fail "building failed (see $work.log)"
rm -f "$work"/*.deb
(cd "$work" && cpack -G DEB) >>"$work.log" 2>&1 || fail "cpack failed (see $work.log)"

packages=("$work"/brimvale_*_"$(dpkg --print-architecture)".deb)
[[ ${#packages[@]} -eq 1 && -f "${packages[0]}" ]] || fail "no single brimvale_<version>_<arch>.deb in $work"
deb="${packages[0]}"

dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents"
grep -vE '^\./(usr/.*)?$' "$work/contents" && fail "files outside /usr (above)"
for file in ./usr/games/brimvale ./usr/lib/games/brimvale/brimvale ./usr/share/doc/brimvale/copyright \
    ./usr/share/doc/brimvale/changelog.gz; do
    grep -qxF "$file" "$work/contents" || fail "$file is not in the package"
done
depends="$(dpkg-deb -f "$deb" Depends)"
for library in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libx11-6; do
    # An entry of the list, with a version or without (the last one may have none).
    [[ ", $depends," == *", $library "* || ", $depends," == *", $library,"* ]] || fail "Depends lacks $library: $depends"
done

unpacked="$work/unpacked"
rm -rf "$unpacked"
dpkg-deb -x "$deb" "$unpacked"
file "$unpacked/usr/lib/games/brimvale/brimvale" | grep -q ", stripped" || fail "the program is not stripped"

status=0
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || status=$?
grep -v "running with root privileges" "$work/lintian.log" || true
((status == 0)) || fail "lintian reports errors (above)"
echo "$(basename "$deb"): under /usr, Depends: $depends; stripped; no lintian errors."
