#!/usr/bin/env bash
# The Windows build's libraries: which Debian source packages, built with which
# flags, by Debian's mingw-w64 cross compilers (windows-toolchain.cmake). Builds
# them once into a cache folder outside the source tree and prints the prefix
# that holds them (the last line on standard output); everything else goes to
# standard error and the logs. Each library's licence lands in the prefix's
# share/licences/, for the player's zip.
#
# The cache is ${BRIMVALE_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brimvale-windows},
# apart from the web build's. A prefix is keyed by the source packages'
# versions, this file, the shared half (deps-common.sh, which fetches,
# unpacks, builds in order and caches), the toolchain file, the ICU build file
# and the compiler's version: change any of them and the next run builds a
# new prefix; otherwise it is reused as it is.
set -euo pipefail

recipe_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cache="${BRIMVALE_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brimvale-windows}"
jobs="${BRIMVALE_WINDOWS_JOBS:-$(nproc)}"
toolchain="$recipe_dir/windows-toolchain.cmake"
triple=x86_64-w64-mingw32
mirror="${BRIMVALE_WINDOWS_MIRROR:-}" suites="${BRIMVALE_WINDOWS_SUITES:-}"
deps_name=windows-deps
compiler="$triple-g++-posix"
key_files=("$toolchain" "$recipe_dir/web-icu/CMakeLists.txt")

# ---------------------------------------------------------------------------
# The recipe: each library, in the order they need each other, with its
# Debian source package, its build flags and its licence. GoogleTest serves
# the Windows build of the unit tests only.
# ---------------------------------------------------------------------------

libraries=(zlib libpng freetype sdl2 sdl2_image sdl2_ttf sdl2_mixer icu googletest)

declare -A source_package=(
    [zlib]=zlib [libpng]=libpng1.6 [freetype]=freetype [sdl2]=libsdl2 [sdl2_image]=libsdl2-image
    [sdl2_ttf]=libsdl2-ttf [sdl2_mixer]=libsdl2-mixer [icu]=icu [googletest]=googletest)

# What each build leaves in the prefix, to tell a finished build from a broken one.
declare -A archive=(
    [zlib]=libz.a [libpng]=libpng16.a [freetype]=libfreetype.a [sdl2]=libSDL2.a [sdl2_image]=libSDL2_image.a
    [sdl2_ttf]=libSDL2_ttf.a [sdl2_mixer]=libSDL2_mixer.a [icu]=libicuuc.a [googletest]=libgtest.a)

# The licence files in each source tree of a library linked into the game,
# which travel with it.
declare -A licence=(
    [zlib]=LICENSE [libpng]=LICENSE [freetype]="docs/FTL.TXT LICENSE.TXT" [sdl2]=LICENSE.txt
    [sdl2_image]=LICENSE.txt [sdl2_ttf]=LICENSE.txt [sdl2_mixer]=LICENSE.txt [icu]=LICENSE [googletest]="")

# Every library is static and linked into the one brimvale.exe, built for
# speed (a desktop program; the zip is downloaded once).
flags_zlib=(--static)
flags_libpng=(-DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF
              -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_PROGRAMS=ON)
# With the zlib above: left alone, freetype compiles its own copy of zlib,
# which then clashes with libz.a when the game links both.
flags_freetype=(-DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON
                -DFT_DISABLE_BROTLI=ON)
# Threads on: SDL's audio on Windows runs on a thread of its own. None of the
# subsystems the game never starts (no DirectInput, XInput or setupapi code).
flags_sdl2=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF
            -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF)
# PNG only, through the libpng above, not Windows' own image codecs (WIC).
# Saving PNGs too, as Debian's own build does: the tests make their pictures so.
flags_sdl2_image=(-DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF
                  -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_BACKEND_WIC=OFF -DSDL2IMAGE_PNG=ON
                  -DSDL2IMAGE_PNG_SAVE=ON -DSDL2IMAGE_JPG_SAVE=OFF)
for format in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do
    flags_sdl2_image+=("-DSDL2IMAGE_$format=OFF")
done
flags_sdl2_ttf=(-DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF)
# WAV only: every other codec off.
flags_sdl2_mixer=(-DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF
                  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF
                  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON)
# The common library only, with stub data, by the web build's ICU file
# (web-icu/CMakeLists.txt), which serves mingw unchanged.
flags_icu=()
# GoogleTest without GoogleMock, which no test uses.
flags_googletest=(-DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON)

# How each is built: the CMake projects alike, zlib with its own configure
# (Debian's zlib source leaves out zlib's win32/ folder; its configure takes
# mingw from CHOST), FreeType with its TrueType driver only (deps-common.sh).
# The flags come through the environment, which CMake adds to the
# toolchain's own.
configure_cmake() {
    CFLAGS="$(build_path_flags)" CXXFLAGS="$(build_path_flags)" \
        cmake "$@" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DBRIMVALE_WINDOWS_DEPS="$prefix" -DBUILD_SHARED_LIBS=OFF
}

build_library() {
    local name="$1" source="$work/src/$1" build="$work/build/$1"
    local -n flags="flags_$name"
    case "$name" in
    zlib)
        step copy cp -a "$source" "$build"
        step configure env -C "$build" CHOST="$triple" CC="$triple-gcc-posix" CFLAGS="-O2 $(build_path_flags)" \
            ./configure --prefix="$prefix" "${flags[@]}"
        step build env -C "$build" make -j"$jobs" libz.a
        step install env -C "$build" make install
        ;;
    freetype)
        step "keeping the TrueType driver only" keep_freetype_modules "$source"
        cmake_library "$name" "$source" "${flags[@]}"
        ;;
    icu) cmake_library icu "$recipe_dir/web-icu" -DICU_SOURCE="$source/source" ${flags[@]+"${flags[@]}"} ;;
    *) cmake_library "$name" "$source" "${flags[@]}" ;;
    esac
}

# Each library's licence files, for the player's zip.
after_library() {
    local name="$1" file dest="$prefix/share/licences/${source_package[$1]}"
    for file in ${licence[$name]}; do
        step "copying the licence $file" install -D -m 644 "$work/src/$name/$file" "$dest/$(basename "$file")"
    done
}

# ---------------------------------------------------------------------------
# End of the recipe: everything above it names the prefix, with the shared
# half's own recipe. Fetching, building and caching: deps-common.sh.
# ---------------------------------------------------------------------------

# shellcheck source=deps-common.sh
source "$recipe_dir/deps-common.sh"
command -v "$compiler" >/dev/null || { say "$compiler is missing: scripts/install-deps --windows"; exit 1; }
build_libraries
