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
# versions, this file, the toolchain file, the ICU build file and the
# compiler's version: change any of them and the next run builds a new prefix;
# otherwise it is reused as it is.
#
# Debian's source packages come through a private apt configuration kept in
# the cache (a deb-src list, its indexes and its download cache), so the
# machine's own apt sources are never changed.
set -euo pipefail

recipe_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cache="${BRIMVALE_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brimvale-windows}"
jobs="${BRIMVALE_WINDOWS_JOBS:-$(nproc)}"
toolchain="$recipe_dir/windows-toolchain.cmake"
triple=x86_64-w64-mingw32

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

# How each is built: the CMake projects alike, zlib with its own configure.
# Debian's zlib source leaves out zlib's win32/ folder; its configure takes
# mingw from CHOST.
windows_cmake() {
    local name="$1" source="$2"
    shift 2
    cmake -G Ninja -S "$source" -B "$work/build/$name" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBRIMVALE_WINDOWS_DEPS="$prefix" \
        -DBUILD_SHARED_LIBS=OFF "$@" &&
        cmake --build "$work/build/$name" -j"$jobs" &&
        cmake --install "$work/build/$name"
}

build_library() {
    local name="$1" source="$work/src/$1"
    local -n flags="flags_$name"
    case "$name" in
    zlib)
        cp -a "$source" "$work/build/zlib"
        (cd "$work/build/zlib" && CHOST="$triple" CC="$triple-gcc-posix" CFLAGS="-O2" \
            ./configure --prefix="$prefix" "${flags[@]}" && make -j"$jobs" libz.a && make install)
        ;;
    icu) windows_cmake icu "$recipe_dir/web-icu" -DICU_SOURCE="$source/source" ${flags[@]+"${flags[@]}"} ;;
    *) windows_cmake "$name" "$source" "${flags[@]}" ;;
    esac
}

copy_licence() {
    local name="$1" file dest="$prefix/share/licences/${source_package[$1]}"
    for file in ${licence[$name]}; do
        mkdir -p "$dest" && cp "$work/src/$name/$file" "$dest/" || return 1
    done
}

# ---------------------------------------------------------------------------
# End of the recipe: everything above it names the prefix (see "key" below).
# Fetching and caching, as cmake/web-deps.sh does it.
# ---------------------------------------------------------------------------

say() { echo "windows-deps: $*" >&2; }

apt_dir="$cache/apt"
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
             -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
             -o "APT::Sandbox::User=$(id -un)")

# A deb-src list for this Debian release (its main suite; BRIMVALE_WINDOWS_SUITES
# may name others), and its indexes when they are missing or a day old (an
# offline run goes on with the ones it has).
refresh_source_index() {
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    local codename suite mirror="${BRIMVALE_WINDOWS_MIRROR:-http://deb.debian.org/debian}"
    codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
    for suite in ${BRIMVALE_WINDOWS_SUITES:-$codename}; do
        echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $suite main"
    done >"$apt_dir/sources.list.new"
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

# The source package unpacked (Debian's patches applied) into $3.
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

command -v "$triple-g++-posix" >/dev/null || { say "$triple-g++-posix is missing: apt-get install g++-mingw-w64-x86-64-posix"; exit 1; }
refresh_source_index

declare -A version=()
# What is built depends on the recipe (above its end; comments and blank
# lines aside), the toolchain and ICU build files, the compiler and the
# sources' versions.
key_text="$(sed '/^# End of the recipe/q' "$0" | cat - "$toolchain" "$recipe_dir/web-icu/CMakeLists.txt" |
            grep -v -e '^[[:space:]]*#' -e '^[[:space:]]*$'
            "$triple-g++-posix" --version | sed -n 1p)"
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
        build_library "$name" >>"$log" 2>&1 && copy_licence "$name" >>"$log" 2>&1 || {
        say "$name failed; the end of $log:"
        tail -n 30 "$log" >&2
        exit 1
    }
    say "$name: built in $((SECONDS - started)) s"
    echo "$name $((SECONDS - started)) s (-j$jobs)" >>"$work/times.txt"
done
# The sources and build trees are only needed while building.
rm -rf "$work/src" "$work/build"
touch "$work/done"
echo "$prefix"
