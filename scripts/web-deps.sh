#!/usr/bin/env bash
# The game's libraries built for the web (WebAssembly) with Debian's emscripten, from Debian's source
# packages, each installed into a prefix of its own in the cache, keyed by its version:
#   $XDG_CACHE_HOME/bumpfall/web/<source package>-<version>
# A prefix whose build stamp matches is kept, so a second run only checks versions.
# Sourced by the web build; run alone it builds everything (`scripts/web-deps.sh`), then with
# `test` links and runs the smoke programs of tests/web/.
# BUMPFALL_WEB_JOBS sets the parallel jobs (default: the CPUs this process may use).

BUMPFALL_WEB_SCRIPTS_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=scripts/deps.sh
source "$BUMPFALL_WEB_SCRIPTS_DIR/deps.sh"

# Host tools: the compiler, apt-get source's unpacker, and tclsh for SQLite's amalgamation.
BUMPFALL_WEB_HOST_PACKAGES=(emscripten dpkg-dev cmake make pkg-config tcl xz-utils libglm-dev nlohmann-json3-dev)

# Source packages in build order; each entry is "package:dependency,dependency".
BUMPFALL_WEB_SOURCES=(
    zlib:
    libpng1.6:zlib
    freetype:zlib
    harfbuzz:freetype
    fribidi:
    libsdl2:
    libsdl2-ttf:libsdl2,freetype,harfbuzz
    libsdl2-image:libsdl2,libpng1.6,zlib
    libsdl2-mixer:libsdl2
    bullet:
    recastnavigation:
    sqlite3:
    imgui:
)

# Flags every library is compiled with. No -pthread anywhere: threads would need a page that is
# cross-origin isolated.
BUMPFALL_WEB_CFLAGS="-O2"

bumpfall_web_root() {
    echo "$(bumpfall_cache_root)/web"
}

bumpfall_web_jobs() {
    echo "${BUMPFALL_WEB_JOBS:-$(nproc)}"
}

# Emscripten builds its system libraries on first use into EM_CACHE. Debian ships a prebuilt cache
# in /usr/share/emscripten/cache, frozen: nothing it lacks can be added, so ours is a writable one.
bumpfall_web_env() {
    local root
    root=$(bumpfall_web_root)
    export EM_CACHE="$root/emscripten-cache-$(bumpfall_web_emscripten_version)"
    export EM_FROZEN_CACHE=""
    export BUMPFALL_WEB_JOBS EMCC_CORES
    BUMPFALL_WEB_JOBS=$(bumpfall_web_jobs)
    EMCC_CORES="$BUMPFALL_WEB_JOBS"
    # Emscripten's JavaScript optimiser needs Debian's node-acorn, which a node from elsewhere
    # (NodeSource's) does not look for.
    export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
    # This Emscripten's loader takes fetch, where node has it (18 and later), for reading the .wasm
    # file beside it, which fetch cannot; configure scripts run such programs under node.
    export NODE_OPTIONS="--no-experimental-fetch${NODE_OPTIONS:+ $NODE_OPTIONS}"
    mkdir -p "$EM_CACHE"
}

bumpfall_web_emscripten_version() {
    dpkg-query -W -f='${Version}' emscripten
}

bumpfall_web_install_host_tools() {
    local missing=()
    local p
    for p in "${BUMPFALL_WEB_HOST_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        bumpfall_apt_install "${missing[@]}"
    fi
}

# apt-get with a source list and package lists of our own in the cache: the machine's apt
# configuration is left as it is and no root is needed to fetch sources.
bumpfall_web_apt_dir() {
    echo "$(bumpfall_web_root)/apt"
}

bumpfall_web_apt() {
    local command="$1"
    shift
    local dir
    dir=$(bumpfall_web_apt_dir)
    "$command" -q \
        -o Dir::Etc::SourceList="$dir/sources.list" \
        -o Dir::Etc::SourceParts="$dir/sources.list.d" \
        -o Dir::State::Lists="$dir/lists" \
        -o Dir::Cache="$dir/cache" \
        -o APT::Sandbox::User="$(id -un)" \
        "$@"
}

# A deb-src entry for every enabled binary entry of the machine: same mirrors, suites and keys.
bumpfall_web_write_deb_src() {
    local dir="$1"
    mkdir -p "$dir/sources.list.d" "$dir/lists/partial" "$dir/cache/archives/partial"
    local list
    for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$list" ] || continue
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$list"
    done >"$dir/sources.list"
    local sources
    for sources in /etc/apt/sources.list.d/*.sources; do
        [ -f "$sources" ] || continue
        awk '
            function flush() {
                if (binary && enabled) printf "%s\n", stanza
                stanza = ""; binary = 0; enabled = 1
            }
            BEGIN { enabled = 1 }
            /^[ \t]*$/ { flush(); next }
            /^Types:/ {
                n = split(substr($0, 7), types, /[ \t]+/)
                for (i = 1; i <= n; i++) if (types[i] == "deb") binary = 1
                stanza = stanza "Types: deb-src\n"
                next
            }
            /^Enabled:[ \t]*no/ { enabled = 0 }
            { stanza = stanza $0 "\n" }
            END { flush() }
        ' "$sources"
    done >"$dir/sources.list.d/deb-src.sources"
}

# Writes the source entries and refreshes their package lists once a day.
bumpfall_web_update_sources() {
    local dir
    dir=$(bumpfall_web_apt_dir)
    local before=""
    if [ -d "$dir/sources.list.d" ]; then
        before=$(cat "$dir/sources.list" "$dir/sources.list.d/deb-src.sources" 2>/dev/null || true)
    fi
    bumpfall_web_write_deb_src "$dir"
    local after
    after=$(cat "$dir/sources.list" "$dir/sources.list.d/deb-src.sources")
    if [ -z "$after" ]; then
        echo "web-deps: no Debian package source is configured in /etc/apt" >&2
        return 1
    fi
    local stamp="$dir/lists/updated"
    if [ "$before" = "$after" ] && [ -n "$(find "$stamp" -mmin -1440 2>/dev/null)" ]; then
        return 0
    fi
    echo "web-deps: refreshing the source package lists"
    bumpfall_web_apt apt-get update -qq
    touch "$stamp"
}

# The versions of a source package, newest first.
bumpfall_web_source_versions() {
    bumpfall_web_apt apt-cache showsrc --only-source "$1" | awk '/^Version:/ { print $2 }' | sort -urV
}

# Prefix names carry the version without its epoch: a colon would split search paths.
bumpfall_web_prefix() {
    local package="$1" version="$2"
    echo "$(bumpfall_web_root)/$package-${version#*:}"
}

# What a prefix was built from: compiler, flags, recipe and helpers, and its dependencies' stamps.
bumpfall_web_stamp() {
    local package="$1" deps="$2"
    echo "emscripten $(bumpfall_web_emscripten_version)"
    echo "cflags $BUMPFALL_WEB_CFLAGS"
    declare -f "bumpfall_web_recipe_${package//[-.]/_}" bumpfall_web_cmake bumpfall_web_write_pc \
        bumpfall_web_write_satellite_pc | sha256sum | cut -d' ' -f1
    local dep
    for dep in ${deps//,/ }; do
        local dep_prefix
        dep_prefix=$(bumpfall_web_resolved "$dep") || return 1
        echo "dep $dep_prefix $(sha256sum <"$dep_prefix/.bumpfall-stamp" | cut -d' ' -f1)"
    done
}

# Set by bumpfall_web_build_all: package -> prefix of the version in use.
declare -gA BUMPFALL_WEB_PREFIXES=()

bumpfall_web_resolved() {
    local prefix="${BUMPFALL_WEB_PREFIXES[$1]:-}"
    if [ -z "$prefix" ]; then
        echo "web-deps: $1 is not built" >&2
        return 1
    fi
    echo "$prefix"
}

# Unpacks one version of a source package (with Debian's patches) into a new folder under $2.
bumpfall_web_fetch_source() {
    local package="$1" version="$2" work="$3"
    mkdir -p "$work"
    (cd "$work" && bumpfall_web_apt apt-get source -qq "$package=$version" >"$work/fetch.log" 2>&1) || return 1
    find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

# Finds the newest version of a package already built with the current stamp.
bumpfall_web_lookup() {
    local package="$1" deps="$2"
    local stamp version prefix
    stamp=$(bumpfall_web_stamp "$package" "$deps") || return 1
    for version in $(bumpfall_web_source_versions "$package"); do
        prefix=$(bumpfall_web_prefix "$package" "$version")
        if [ -f "$prefix/.bumpfall-stamp" ] && [ "$(cat "$prefix/.bumpfall-stamp")" = "$stamp" ]; then
            BUMPFALL_WEB_PREFIXES[$package]="$prefix"
            return 0
        fi
    done
    return 1
}

# Builds a package unless a version of it is built with the current stamp (a version not served
# then costs no failed download on each run). The newest version the registry serves is built; one
# it lists but does not serve is skipped for the next.
bumpfall_web_build() {
    local package="$1" deps="$2"
    if bumpfall_web_lookup "$package" "$deps"; then
        return 0
    fi
    local stamp version
    stamp=$(bumpfall_web_stamp "$package" "$deps") || return 1
    for version in $(bumpfall_web_source_versions "$package"); do
        local prefix work src
        prefix=$(bumpfall_web_prefix "$package" "$version")
        work=$(mktemp -d "${TMPDIR:-/tmp}/bumpfall-web-$package.XXXXXX")
        if ! src=$(bumpfall_web_fetch_source "$package" "$version" "$work"); then
            echo "web-deps: $package $version is listed but not served: $(grep -m1 '^E:' "$work/fetch.log" || true)" >&2
            rm -rf "$work"
            continue
        fi
        echo "web-deps: building $package $version"
        rm -rf "$prefix"
        mkdir -p "$prefix"
        local started=$SECONDS
        # A shell of its own, so that errexit holds in the recipe: a tested function call lifts it.
        if ! BUMPFALL_WEB_DEP_PREFIXES="$(IFS=, && bumpfall_web_prefixes $deps)" \
            bash -euo pipefail -c 'source "$1" && cd "$2" && "$3" "$4"' bumpfall-web-recipe \
            "$BUMPFALL_WEB_SCRIPTS_DIR/web-deps.sh" "$src" "bumpfall_web_recipe_${package//[-.]/_}" "$prefix" \
            >"$work/build.log" 2>&1; then
            tail -n 40 "$work/build.log" >&2
            echo "web-deps: $package $version failed; the log is $work/build.log" >&2
            return 1
        fi
        echo "$stamp" >"$prefix/.bumpfall-stamp"
        echo "web-deps: $package $version built in $((SECONDS - started)) s"
        BUMPFALL_WEB_PREFIXES[$package]="$prefix"
        rm -rf "$work"
        return 0
    done
    echo "web-deps: no version of $package could be fetched" >&2
    return 1
}

# Builds every package; those that cannot be built are named at the end and make it fail.
bumpfall_web_build_all() {
    bumpfall_web_install_host_tools
    bumpfall_web_env
    bumpfall_web_update_sources
    local failed=()
    local entry
    for entry in "${BUMPFALL_WEB_SOURCES[@]}"; do
        bumpfall_web_build "${entry%%:*}" "${entry#*:}" || failed+=("${entry%%:*}")
    done
    bumpfall_web_copy_headers
    if [ ${#failed[@]} -gt 0 ]; then
        echo "web-deps: not built: ${failed[*]}" >&2
        return 1
    fi
}

# Takes the packages that are built, building nothing, and names each one that is not.
bumpfall_web_use_built() {
    bumpfall_web_env
    local entry
    for entry in "${BUMPFALL_WEB_SOURCES[@]}"; do
        if ! bumpfall_web_lookup "${entry%%:*}" "${entry#*:}"; then
            echo "web-deps: ${entry%%:*} is not built" >&2
        fi
    done
    bumpfall_web_copy_headers
}

# The prefixes of the given packages, one a line.
bumpfall_web_prefixes() {
    local p
    for p in "$@"; do
        bumpfall_web_resolved "$p"
    done
}

# The prefixes of every package in use, one a line: for a build that links them all.
bumpfall_web_all_prefixes() {
    bumpfall_web_prefixes "${!BUMPFALL_WEB_PREFIXES[@]}"
}

# emcmake's toolchain only searches CMAKE_FIND_ROOT_PATH, and pkg-config only EM_PKG_CONFIG_PATH:
# both get the prefixes of the dependencies, one a line in BUMPFALL_WEB_DEP_PREFIXES.
bumpfall_web_cmake() {
    local prefix="$1"
    shift
    local roots="" pkgconfig="" dep_prefix
    while read -r dep_prefix; do
        [ -n "$dep_prefix" ] || continue
        roots="$roots;$dep_prefix"
        pkgconfig="$pkgconfig:$dep_prefix/lib/pkgconfig:$dep_prefix/share/pkgconfig"
    done <<<"${BUMPFALL_WEB_DEP_PREFIXES:-}"
    EM_PKG_CONFIG_PATH="${pkgconfig#:}" emcmake cmake -S . -B web-build \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_FLAGS_RELEASE="$BUMPFALL_WEB_CFLAGS -DNDEBUG" \
        -DCMAKE_CXX_FLAGS_RELEASE="$BUMPFALL_WEB_CFLAGS -DNDEBUG" \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="${roots#;}" \
        -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
        "$@"
    cmake --build web-build --parallel "$(bumpfall_web_jobs)"
    cmake --install web-build
}

# --- Recipes: each runs in the unpacked source with the prefix to install into. ---

bumpfall_web_recipe_zlib() {
    CFLAGS="$BUMPFALL_WEB_CFLAGS" emconfigure ./configure --static --prefix="$1"
    emmake make -j"$(bumpfall_web_jobs)" libz.a
    emmake make install
}

bumpfall_web_recipe_libpng1_6() {
    bumpfall_web_cmake "$1" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF \
        -DPNG_HARDWARE_OPTIMIZATIONS=OFF -Dld-version-script=OFF
}

# Outline fonts: no bzip2, colour-bitmap (PNG) or WOFF2 fonts, and no HarfBuzz hinting loop. The
# gzip module stays; with zlib off it would carry a copy of zlib that clashes with the real one.
bumpfall_web_recipe_freetype() {
    bumpfall_web_cmake "$1" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

# Without threads: found, they would put -pthread into harfbuzz.pc, and so into every link.
bumpfall_web_recipe_harfbuzz() {
    bumpfall_web_cmake "$1" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF \
        -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DCMAKE_DISABLE_FIND_PACKAGE_Threads=ON
}

bumpfall_web_recipe_fribidi() {
    CFLAGS="$BUMPFALL_WEB_CFLAGS" emconfigure ./configure --prefix="$1" --disable-shared --enable-static \
        --disable-debug
    emmake make -j"$(bumpfall_web_jobs)" -C lib
    emmake make -C lib install
    emmake make install-pkgconfigDATA
}

# SDL's Emscripten back ends: video on a canvas with WebGL, audio through Web Audio, no threads.
bumpfall_web_recipe_libsdl2() {
    bumpfall_web_cmake "$1" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
        -DSDL_PTHREADS=OFF
}

bumpfall_web_recipe_libsdl2_ttf() {
    bumpfall_web_cmake "$1" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF
    bumpfall_web_write_satellite_pc "$1" SDL2_ttf "sdl2 freetype2 harfbuzz"
}

# PNG only (load and save), through libpng rather than stb_image.
bumpfall_web_recipe_libsdl2_image() {
    local off=() format
    for format in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do
        off+=("-DSDL2IMAGE_$format=OFF")
    done
    bumpfall_web_cmake "$1" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
        -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON -DSDL2IMAGE_PNG_SHARED=OFF \
        -DSDL2IMAGE_DEPS_SHARED=OFF "${off[@]}"
    bumpfall_web_write_satellite_pc "$1" SDL2_image "sdl2 libpng zlib"
}

# The game synthesises its sounds into WAV in memory: no music decoders.
bumpfall_web_recipe_libsdl2_mixer() {
    local off=() format
    for format in CMD FLAC MOD MP3 MIDI OPUS VORBIS; do
        off+=("-DSDL2MIXER_$format=OFF")
    done
    bumpfall_web_cmake "$1" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
        -DSDL2MIXER_WAVE=ON "${off[@]}"
    bumpfall_web_write_satellite_pc "$1" SDL2_mixer sdl2
}

# SDL's satellite libraries write a pkg-config file only when built shared. The archive is named by
# its path: emcc takes -lSDL2_mixer for a request of its own SDL2_mixer port.
bumpfall_web_write_satellite_pc() {
    local prefix="$1" name="$2" requires="$3"
    mkdir -p "$prefix/lib/pkgconfig"
    bumpfall_web_write_pc "$prefix" "$name" "$(dpkg-parsechangelog -SVersion)" "\${libdir}/lib$name.a" \
        "-I\${includedir}/SDL2"
    echo "Requires: $requires" >>"$prefix/lib/pkgconfig/$name.pc"
}

# Bullet 2 in single precision, as Debian builds it for the desktop.
bumpfall_web_recipe_bullet() {
    bumpfall_web_cmake "$1" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF \
        -DBUILD_CPU_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF \
        -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
        -DUSE_GLUT=OFF -DINSTALL_LIBS=ON -DBULLET2_MULTITHREADING=OFF
}

bumpfall_web_recipe_recastnavigation() {
    bumpfall_web_cmake "$1" -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
        -DRECASTNAVIGATION_EXAMPLES=OFF
}

# Debian ships SQLite's full tree: the amalgamation is generated on the host, then compiled alone.
bumpfall_web_recipe_sqlite3() {
    local prefix="$1"
    mkdir -p host
    (cd host && ../configure --disable-tcl >/dev/null && make -j"$(bumpfall_web_jobs)" sqlite3.c sqlite3.h)
    emcc $BUMPFALL_WEB_CFLAGS -DNDEBUG -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
        -DSQLITE_DEFAULT_MEMSTATUS=0 -c host/sqlite3.c -o host/sqlite3.o
    mkdir -p "$prefix/lib/pkgconfig" "$prefix/include"
    emar rcs "$prefix/lib/libsqlite3.a" host/sqlite3.o
    cp host/sqlite3.h host/sqlite3ext.h "$prefix/include/"
    bumpfall_web_write_pc "$prefix" sqlite3 "$(cat VERSION)" "\${libdir}/libsqlite3.a" ""
}

# ImGui has no build of its own: the core and the OpenGL 3 (ES 3 on the web) back end the game uses,
# with ImGui's own stb copies rather than Debian's libstb.
bumpfall_web_recipe_imgui() {
    local prefix="$1"
    local objects=() file
    mkdir -p web-build
    for file in imgui.cpp imgui_draw.cpp imgui_tables.cpp imgui_widgets.cpp backends/imgui_impl_opengl3.cpp; do
        em++ $BUMPFALL_WEB_CFLAGS -DNDEBUG -I. -c "$file" -o "web-build/$(basename "$file" .cpp).o"
        objects+=("web-build/$(basename "$file" .cpp).o")
    done
    mkdir -p "$prefix/lib/pkgconfig" "$prefix/include/imgui/backends"
    emar rcs "$prefix/lib/libimgui.a" "${objects[@]}"
    cp imgui.h imconfig.h imgui_internal.h imstb_rectpack.h imstb_textedit.h imstb_truetype.h "$prefix/include/imgui/"
    cp backends/imgui_impl_opengl3.h backends/imgui_impl_opengl3_loader.h "$prefix/include/imgui/backends/"
    local version
    version=$(sed -n 's/^#define IMGUI_VERSION *"\(.*\)"/\1/p' imgui.h)
    bumpfall_web_write_pc "$prefix" imgui "$version" "\${libdir}/libimgui.a" "-I\${includedir}/imgui"
}

bumpfall_web_write_pc() {
    local prefix="$1" name="$2" version="$3" libs="$4" cflags="$5"
    cat >"$prefix/lib/pkgconfig/$name.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $name
Description: $name for the web
Version: $version
Libs: $libs
Cflags: -I\${includedir} $cflags
EOF
}

# Header-only libraries: the headers of the machine's Debian -dev packages, copied into a prefix,
# since the host's /usr/include must stay out of a web build's search path.
BUMPFALL_WEB_HEADER_PACKAGES=(libglm-dev:glm nlohmann-json3-dev:nlohmann)

bumpfall_web_copy_headers() {
    local entry package dir version prefix
    for entry in "${BUMPFALL_WEB_HEADER_PACKAGES[@]}"; do
        package="${entry%%:*}"
        dir="${entry#*:}"
        version=$(dpkg-query -W -f='${Version}' "$package")
        prefix=$(bumpfall_web_prefix "$package" "$version")
        if [ ! -d "$prefix/include/$dir" ]; then
            mkdir -p "$prefix/include"
            rm -rf "$prefix/include/$dir.partial"
            cp -r "/usr/include/$dir" "$prefix/include/$dir.partial"
            mv "$prefix/include/$dir.partial" "$prefix/include/$dir"
        fi
        BUMPFALL_WEB_PREFIXES[$package]="$prefix"
    done
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -euo pipefail
    status=0
    bumpfall_web_build_all || status=1
    if [ "${1:-}" = "test" ]; then
        "$BUMPFALL_WEB_SCRIPTS_DIR/../tests/web/smoke.sh" || status=1
    fi
    exit "$status"
fi
