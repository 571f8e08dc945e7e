# shellcheck shell=bash disable=SC2154  # the recipe that sources this file sets what it reads
# The half that the web's and the Windows' library recipes share
# (cmake/web-deps.sh, cmake/windows-deps.sh source this file): how every
# library is built alike on every machine, and how Debian's source packages
# are fetched, unpacked, built in order and kept in a cache.
#
# A recipe sets these, sources this file and calls build_libraries, which
# prints the prefix that holds the libraries (the last line on standard
# output); everything else goes to standard error and the logs.
#   deps_name       its name in messages (web-deps, windows-deps)
#   cache           the cache folder; jobs: how many compilers run at once
#   mirror, suites  Debian's mirror and the suites whose sources are used
#                   (the release's main suite when empty)
#   libraries       in the order they need each other
#   source_package  [library]=Debian source package
#   archive         [library]=what it leaves in $prefix/lib, to tell a
#                   finished build from a broken one
#   key_files       the files besides the recipe that shape what is built
#   compiler        the compiler, whose version shapes it too
#   build_library   a function: configure, build and install one library
#                   into $prefix, each step run by `step`
#   after_library   (optional) a function run on each library once installed
#
# A prefix is named by a hash of the recipe (the file down to its "End of
# the recipe" line), this file down to its own such line, the key files, the
# compiler's version and the source packages' versions, comments and blank
# lines aside: change any of them and the next run builds a new prefix;
# otherwise it is reused as it is. Old prefixes stay until deleted by hand.

# ---------------------------------------------------------------------------
# Built alike on every machine: two builds of one recipe give the same
# archives, byte for byte, wherever the cache is. Tools that stamp a date
# take the source package's own (its changelog's last entry, as Debian's
# builds do); the compilers write source paths relative to the build's
# folder (__FILE__ in assertions); dates, sorting and messages follow no
# locale or time zone. Both ar programs write no time stamps or owners on
# their own (llvm-ar always, Debian's binutils by default).
# ---------------------------------------------------------------------------

export TZ=UTC LC_ALL=C
umask 022

# The environment a library builds in, from its unpacked source.
enter_library_source() {
    SOURCE_DATE_EPOCH="$(dpkg-parsechangelog -l "$1/debian/changelog" -STimestamp)" || return 1
    export SOURCE_DATE_EPOCH
}

# For every compiler call: the build's folder ($work) is written as ".".
build_path_flags() { echo "-ffile-prefix-map=$work/=./"; }

# A CMake project: configured by the recipe's configure_cmake (the compilers,
# the build type, the prefix), built and installed, each step on its own.
cmake_library() {
    local name="$1" source="$2"
    shift 2
    step configure configure_cmake -G Ninja -S "$source" -B "$work/build/$name" "$@"
    step build cmake --build "$work/build/$name" -j"$jobs"
    step install cmake --install "$work/build/$name"
}

# FreeType with its TrueType driver only: the game's one font is TrueType,
# and SDL_ttf draws it through these modules alone. sfnt reads the font's
# tables, truetype its outlines and hinting, smooth draws anti-aliased glyphs
# (SDL_ttf's Blended), raster monochrome ones (its Solid, the input field's
# text); gzip unpacks WOFF fonts for sfnt. Left out: the other font formats
# (Type 1, CFF, CID, PFR, Type 42, Windows FNT, BDF, PCF) and their helpers
# (psaux, pshinter, psnames), the auto-hinter (never used on a font that
# carries its own hinting, drawn with SDL_ttf's normal or no hinting), the
# SDF and SVG renderers, the glyph cache, and the LZW and bzip2 readers of
# compressed bitmap fonts. Their code, and with it its licence notices, never
# reaches the game.
freetype_modules=(truetype sfnt smooth raster gzip)
keep_freetype_modules() {
    local source="$1" kept listed
    kept="$(IFS='|'; echo "${freetype_modules[*]}")"
    # FreeType's CMakeLists.txt lists one file per module, one a line, and
    # ftmodule.h the modules that FT_Init_FreeType adds.
    sed -i -E "\\#^  src/[a-z0-9]+/#{\\#^  src/(base|$kept)/#!d}" "$source/CMakeLists.txt"
    listed="$(grep -oE '^  src/[a-z0-9]+/' "$source/CMakeLists.txt" | cut -d/ -f2 | sort -u | xargs)"
    if [[ "$listed" != "$(printf '%s\n' base "${freetype_modules[@]}" | sort | xargs)" ]]; then
        echo "FreeType's CMakeLists.txt lists its modules otherwise than expected: $listed"
        return 1
    fi
    cat >"$source/include/freetype/config/ftmodule.h" <<'EOF'
/* The modules FT_Init_FreeType adds: the TrueType driver and what it needs. */
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
EOF
}

# ---------------------------------------------------------------------------
# End of the recipe: everything above it names the prefix (see "key" below).
# Fetching, building in order and caching.
# ---------------------------------------------------------------------------

say() { echo "$deps_name: $*" >&2; }

# One step of building $library, its output in $log: a failed step stops the
# whole build, naming the library and the step.
step() {
    local what="$1"
    shift
    "$@" >>"$log" 2>&1 && return 0
    say "$library: $what failed (${source_package[$library]} ${version[$library]}); the end of $log:"
    tail -n 30 "$log" >&2
    exit 1
}

apt_dir="$cache/apt"
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
             -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
             -o "APT::Sandbox::User=$(id -un)")

# Debian's source packages come through a private apt configuration kept in
# the cache (a deb-src list, its indexes and its download cache), so the
# machine's own apt sources are never changed. The list names this Debian
# release's main suite (which every mirror of the archive serves) unless
# $suites names others; its indexes are fetched when missing or a day old (an
# offline run goes on with the ones it has).
refresh_source_index() {
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    local codename suite
    codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
    for suite in ${suites:-$codename}; do
        echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] ${mirror:-http://deb.debian.org/debian} $suite main"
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

# A source package's files, downloaded once into the cache's sources/.
fetch_source() {
    local package="$1" version="$2" downloads="$cache/sources"
    mkdir -p "$downloads"
    [[ -f "$downloads/${package}_${version#*:}.dsc" ]] && return 0
    say "fetching the source of $package $version"
    (cd "$downloads" && apt-get "${apt_options[@]}" -qq source --download-only "$package")
}

# The source package unpacked, Debian's patches applied, into $3.
unpack_source() {
    local package="$1" version="$2" dest="$3"
    rm -rf "$dest"
    dpkg-source --no-check --no-copy -x "$cache/sources/${package}_${version#*:}.dsc" "$dest"
}

build_libraries() {
    command -v dpkg-source >/dev/null || { say "dpkg-source is missing: apt-get install dpkg-dev"; exit 1; }
    refresh_source_index

    declare -gA version=()
    local recipe_file="$0" common_file="${BASH_SOURCE[0]}" key_text key library started
    key_text="$(for file in "$recipe_file" "$common_file"; do sed '/^# End of the recipe/q' "$file"; done |
                cat - ${key_files[@]+"${key_files[@]}"} | grep -v -e '^[[:space:]]*#' -e '^[[:space:]]*$'
                "$compiler" --version | sed -n 1p)"
    for library in "${libraries[@]}"; do
        version[$library]="$(source_version "${source_package[$library]}")"
        [[ -n "${version[$library]}" ]] || { say "no source package ${source_package[$library]} in Debian's index"; exit 1; }
        key_text+=$'\n'"${source_package[$library]} ${version[$library]}"
    done
    key="$(printf '%s' "$key_text" | sha256sum | cut -c1-16)"
    work="$cache/deps-$key"
    prefix="$work/prefix"

    if [[ -f "$work/done" ]]; then
        say "libraries ready (cached): $prefix"
        echo "$prefix"
        return
    fi
    # One build of a prefix at a time; a run that waited finds it done.
    mkdir -p "$work"
    exec 9>"$work.lock"
    flock 9
    if [[ -f "$work/done" ]]; then
        echo "$prefix"
        return
    fi

    say "building the libraries into $work (logs in $work/logs)"
    mkdir -p "$work/src" "$work/build" "$work/logs" "$prefix"
    printf '%s\n' "$key_text" >"$work/key.txt"
    for library in "${libraries[@]}"; do
        if [[ -f "$prefix/lib/${archive[$library]}" ]]; then
            say "$library: already built"
            continue
        fi
        log="$work/logs/$library.log"
        : >"$log"
        say "$library: ${source_package[$library]} ${version[$library]} (log: $log)"
        started=$SECONDS
        rm -rf "$work/build/$library"
        step fetch fetch_source "${source_package[$library]}" "${version[$library]}"
        step unpack unpack_source "${source_package[$library]}" "${version[$library]}" "$work/src/$library"
        step "reading the source's date" enter_library_source "$work/src/$library"
        build_library "$library"
        step "install (it left no lib/${archive[$library]})" test -f "$prefix/lib/${archive[$library]}"
        if declare -F after_library >/dev/null; then
            after_library "$library"
        fi
        say "$library: built in $((SECONDS - started)) s"
        echo "$library $((SECONDS - started)) s (-j$jobs)" >>"$work/times.txt"
    done
    # The sources and build trees are only needed while building.
    rm -rf "$work/src" "$work/build"
    touch "$work/done"
    echo "$prefix"
}
