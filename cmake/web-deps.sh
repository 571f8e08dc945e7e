#!/usr/bin/env bash
# The web build's libraries: which Debian source packages, built with which
# flags, by Debian's emscripten. Builds them once into a cache folder outside
# the source tree and prints the prefix that holds them (the last line on
# standard output); everything else goes to standard error and the logs.
#
# The cache is ${BRIMVALE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brimvale-web}.
# A prefix is keyed by the source packages' versions, this file, the ICU build
# file beside it and the emscripten version: change any of them and the next
# run builds a new prefix; otherwise it is reused as it is.
#
# Debian's source packages come through a private apt configuration kept in
# the cache (a deb-src list, its indexes and its download cache), so the
# machine's own apt sources are never changed.
set -euo pipefail

recipe_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cache="${BRIMVALE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brimvale-web}"
jobs="${BRIMVALE_WEB_JOBS:-$(nproc)}"

# ---------------------------------------------------------------------------
# The recipe: each library, in the order they need each other, with its
# Debian source package and its build flags.
# ---------------------------------------------------------------------------

libraries=(zlib libpng freetype sdl2 sdl2_image sdl2_ttf sdl2_mixer icu)

declare -A source_package=(
    [zlib]=zlib [libpng]=libpng1.6 [freetype]=freetype [sdl2]=libsdl2 [sdl2_image]=libsdl2-image
    [sdl2_ttf]=libsdl2-ttf [sdl2_mixer]=libsdl2-mixer [icu]=icu)

# What each build leaves in the prefix, to tell a finished build from a broken one.
declare -A archive=(
    [zlib]=libz.a [libpng]=libpng16.a [freetype]=libfreetype.a [sdl2]=libSDL2.a [sdl2_image]=libSDL2_image.a
    [sdl2_ttf]=libSDL2_ttf.a [sdl2_mixer]=libSDL2_mixer.a [icu]=libicuuc.a)

# -sUSE_SDL=0 keeps emscripten's own SDL headers off the include path (ours
# are used, and its SDL2 "port" would try to download). -fexceptions: the
# game throws and catches, which emscripten ignores unless asked.
# Built for size (CMake's MinSizeRel adds -Os): the page downloads them with
# every start.
common_flags="-sUSE_SDL=0 -fexceptions"

flags_zlib=(--static)
flags_libpng=(-DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF
              -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_PROGRAMS=ON)
# With the zlib above, as Debian builds it: left alone, freetype compiles its
# own copy of zlib, which then clashes with libz.a when the game links both.
flags_freetype=(-DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON
                -DFT_DISABLE_BROTLI=ON)
# No threads, so the page needs no cross-origin isolation; none of the
# subsystems the game never uses.
flags_sdl2=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
            -DSDL_PTHREADS=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF)
# PNG only, through the libpng above (as Debian's own build does).
flags_sdl2_image=(-DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF
                  -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=OFF -DSDL2IMAGE_JPG_SAVE=OFF)
for format in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do
    flags_sdl2_image+=("-DSDL2IMAGE_$format=OFF")
done
flags_sdl2_ttf=(-DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF)
# WAV only: every other codec off.
flags_sdl2_mixer=(-DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF
                  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF
                  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON)
# The common library only, with stub data (web-icu/CMakeLists.txt).
flags_icu=()

# How each is built: the CMake projects alike, zlib with its own configure.
em_cmake() {
    local name="$1" source="$2"
    shift 2
    emcmake cmake -G Ninja -S "$source" -B "$work/build/$name" -DCMAKE_BUILD_TYPE=MinSizeRel \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="$common_flags" -DCMAKE_CXX_FLAGS="$common_flags" "$@"
    cmake --build "$work/build/$name" -j"$jobs"
    cmake --install "$work/build/$name"
}

build_library() {
    local name="$1" source="$work/src/$1"
    local -n flags="flags_$name"
    case "$name" in
    zlib)
        cp -a "$source" "$work/build/zlib"
        (cd "$work/build/zlib" && CFLAGS="-Os $common_flags" emconfigure ./configure --prefix="$prefix" "${flags[@]}" &&
            emmake make -j"$jobs" libz.a && emmake make install)
        ;;
    icu) em_cmake icu "$recipe_dir/web-icu" -DICU_SOURCE="$source/source" "${flags[@]}" ;;
    *) em_cmake "$name" "$source" "${flags[@]}" ;;
    esac
}

# ---------------------------------------------------------------------------
# End of the recipe: everything above it names the prefix (see "key" below).
# Fetching and caching.
# ---------------------------------------------------------------------------

say() { echo "web-deps: $*" >&2; }

# emcc starts through "python3" from PATH; a version manager's shim there
# costs half a second a call, and SDL2's configure alone makes ~160 calls.
[[ -x /usr/bin/python3 ]] && export EMSDK_PYTHON="${EMSDK_PYTHON:-/usr/bin/python3}"
# Debian's emscripten finds its JavaScript helpers (acorn) only there.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

apt_dir="$cache/apt"
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
             -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
             -o "APT::Sandbox::User=$(id -un)")

# A deb-src list for this Debian release (its main suite, which is what the
# archive's mirrors all serve; BRIMVALE_WEB_SUITES may name others), and its
# indexes when they are missing or a day old (an offline run goes on with the
# ones it has).
refresh_source_index() {
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    local codename suite mirror="${BRIMVALE_WEB_MIRROR:-http://deb.debian.org/debian}"
    codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
    for suite in ${BRIMVALE_WEB_SUITES:-$codename}; do
        echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $suite main"
    done >"$apt_dir/sources.list.new"
    # A changed list needs its indexes anew.
    cmp -s "$apt_dir/sources.list.new" "$apt_dir/sources.list" || rm -f "$apt_dir"/lists/*Sources*
    mv "$apt_dir/sources.list.new" "$apt_dir/sources.list"
    if [[ -n "$(find "$apt_dir/lists" -maxdepth 1 -name '*Sources*' -mmin -1440 2>/dev/null)" ]]; then return; fi
    say "updating the source package index ($codename)"
    apt-get "${apt_options[@]}" -qq update >&2 || {
        [[ -n "$(find "$apt_dir/lists" -maxdepth 1 -name '*Sources*')" ]] || { say "cannot read Debian's source index"; exit 1; }
        say "cannot refresh the source index: going on with the one from before"
    }
}

# The version apt would fetch of a source package.
source_version() {
    apt-get "${apt_options[@]}" --print-uris source "$1" 2>/dev/null |
        sed -n "s/^'[^']*' $1_\([^ ]*\)\.dsc .*/\1/p" | head -n1
}

# The source package unpacked (Debian's patches applied) into $2.
unpack_source() {
    local package="$1" version="$2" dest="$3" downloads="$cache/sources"
    mkdir -p "$downloads"
    local dsc="$downloads/${package}_${version#*:}.dsc"
    if [[ ! -f "$dsc" ]]; then
        say "fetching the source of $package $version"
        (cd "$downloads" && apt-get "${apt_options[@]}" -qq source --download-only "$package" >&2)
    fi
    rm -rf "$dest"
    dpkg-source --no-check --no-copy -x "$dsc" "$dest" >/dev/null
}

command -v emcc >/dev/null || { say "emcc is missing: apt-get install emscripten"; exit 1; }
refresh_source_index

declare -A version=()
# What is built depends on the recipe (above its end; comments and blank
# lines aside), the ICU build file, the compiler and the sources' versions.
key_text="$(sed '/^# End of the recipe/q' "$0" | cat - "$recipe_dir/web-icu/CMakeLists.txt" |
            grep -v -e '^[[:space:]]*#' -e '^[[:space:]]*$'
            emcc --version | sed -n 1p)"
for name in "${libraries[@]}"; do
    version[$name]="$(source_version "${source_package[$name]}")"
    [[ -n "${version[$name]}" ]] || { say "no source package ${source_package[$name]} in Debian's index"; exit 1; }
    key_text+=$'\n'"${source_package[$name]} ${version[$name]}"
done
key="$(printf '%s' "$key_text" | sha256sum | cut -c1-16)"
work="$cache/deps-$key"
prefix="$work/prefix"

if [[ -f "$work/done" ]]; then
    say "libraries ready (cached): $prefix"
    echo "$prefix"
    exit 0
fi

# One build of a prefix at a time; a run that waited finds it done.
mkdir -p "$work"
exec 9>"$work.lock"
flock 9
if [[ -f "$work/done" ]]; then
    echo "$prefix"
    exit 0
fi

say "building the libraries into $work (logs in $work/logs)"
mkdir -p "$work/src" "$work/build" "$work/logs" "$prefix"
printf '%s\n' "$key_text" >"$work/key.txt"
for name in "${libraries[@]}"; do
    if [[ -f "$prefix/lib/${archive[$name]}" ]]; then
        say "$name: already built"
        continue
    fi
    log="$work/logs/$name.log"
    say "$name: ${source_package[$name]} ${version[$name]} (log: $log)"
    started=$SECONDS
    rm -rf "$work/build/$name"
    unpack_source "${source_package[$name]}" "${version[$name]}" "$work/src/$name" >"$log" 2>&1 &&
        build_library "$name" >>"$log" 2>&1 || {
        say "$name failed; the end of $log:"
        tail -n 30 "$log" >&2
        exit 1
    }
    say "$name: built in $((SECONDS - started)) s"
done
# The sources and build trees are only needed while building.
rm -rf "$work/src" "$work/build"
touch "$work/done"
echo "$prefix"
