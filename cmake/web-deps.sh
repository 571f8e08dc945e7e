#!/usr/bin/env bash
# The web build's libraries: which Debian source packages, built with which
# flags, by Debian's emscripten. Builds them once into a cache folder outside
# the source tree and prints the prefix that holds them (the last line on
# standard output); everything else goes to standard error and the logs.
#
# The cache is ${BRIMVALE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brimvale-web}.
# A prefix is keyed by the source packages' versions, this file, the shared
# half (deps-common.sh, which fetches, unpacks, builds in order and caches),
# the ICU build file and the emscripten version: change any of them and the
# next run builds a new prefix; otherwise it is reused as it is.
set -euo pipefail

recipe_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cache="${BRIMVALE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brimvale-web}"
jobs="${BRIMVALE_WEB_JOBS:-$(nproc)}"
mirror="${BRIMVALE_WEB_MIRROR:-}" suites="${BRIMVALE_WEB_SUITES:-}"
deps_name=web-deps
compiler=emcc
key_files=("$recipe_dir/web-icu/CMakeLists.txt")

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
# No threads, so the page needs no cross-origin isolation. None of the
# subsystems the page never starts (it starts events, timers, video and
# audio), nor the drivers it never opens: the disk writer's audio, the dummy
# and offscreen video (the dummy audio stays: the page opens it when the
# browser gives no sound).
flags_sdl2=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
            -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF
            -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_DISKAUDIO=OFF -DSDL_DUMMYVIDEO=OFF -DSDL_OFFSCREEN=OFF)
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

# How each is built: the CMake projects alike, zlib with its own configure,
# FreeType with its TrueType driver only (deps-common.sh).
configure_cmake() {
    emcmake cmake "$@" -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_C_FLAGS="$common_flags $(build_path_flags)" -DCMAKE_CXX_FLAGS="$common_flags $(build_path_flags)"
}

build_library() {
    local name="$1" source="$work/src/$1" build="$work/build/$1"
    local -n flags="flags_$name"
    case "$name" in
    zlib)
        step copy cp -a "$source" "$build"
        step configure env -C "$build" CFLAGS="-Os $common_flags $(build_path_flags)" \
            emconfigure ./configure --prefix="$prefix" "${flags[@]}"
        step build env -C "$build" emmake make -j"$jobs" libz.a
        step install env -C "$build" emmake make install
        ;;
    freetype)
        step "keeping the TrueType driver only" keep_freetype_modules "$source"
        cmake_library "$name" "$source" "${flags[@]}"
        ;;
    icu) cmake_library icu "$recipe_dir/web-icu" -DICU_SOURCE="$source/source" ${flags[@]+"${flags[@]}"} ;;
    *) cmake_library "$name" "$source" "${flags[@]}" ;;
    esac
}

# ---------------------------------------------------------------------------
# End of the recipe: everything above it names the prefix, with the shared
# half's own recipe. Fetching, building and caching: deps-common.sh.
# ---------------------------------------------------------------------------

# emcc starts through "python3" from PATH; a version manager's shim there
# costs half a second a call, and SDL2's configure alone makes ~160 calls.
[[ -x /usr/bin/python3 ]] && export EMSDK_PYTHON="${EMSDK_PYTHON:-/usr/bin/python3}"
# Debian's emscripten finds its JavaScript helpers (acorn) only there.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# shellcheck source=deps-common.sh
source "$recipe_dir/deps-common.sh"
command -v emcc >/dev/null || { say "emcc is missing: scripts/install-deps --web"; exit 1; }
build_libraries
