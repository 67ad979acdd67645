#!/usr/bin/env bash
# Links the web libraries into the two smoke programs beside this file: LibrariesSmoke runs under
# node; PageSmoke is a page that headless Chromium loads, reporting through its title, and a
# screenshot of it is kept. Output goes to $1 (default: a new folder under /tmp).
# Run scripts/web-deps.sh first; this builds no library.
set -euo pipefail

SMOKE_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=scripts/web-deps.sh
source "$SMOKE_DIR/../../scripts/web-deps.sh"

smoke_pkg_config() {
    local dirs="" prefix
    while read -r prefix; do
        dirs="$dirs:$prefix/lib/pkgconfig:$prefix/share/pkgconfig"
    done < <(bumpfall_web_all_prefixes)
    PKG_CONFIG_LIBDIR="${dirs#:}" pkg-config --static "$@"
}

smoke_libraries() {
    local out="$1"
    local flags
    flags=$(smoke_pkg_config --cflags --libs sdl2 SDL2_ttf SDL2_image bullet fribidi sqlite3)
    # shellcheck disable=SC2086
    em++ -std=c++20 -O2 -fexceptions "$SMOKE_DIR/LibrariesSmoke.cpp" -o "$out/libraries.js" $flags \
        -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node \
        --embed-file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/fonts/DejaVuSans.ttf
    node "$out/libraries.js"
}

smoke_chromium() {
    local profile
    profile=$(mktemp -d "${TMPDIR:-/tmp}/bumpfall-chromium.XXXXXX")
    local flags=(--headless --disable-gpu --enable-unsafe-swiftshader --use-angle=swiftshader
        --disable-background-networking --disable-component-update --disable-sync --no-first-run
        --user-data-dir="$profile" --window-size=270,480 --virtual-time-budget=5000)
    if [ "$(id -u)" -eq 0 ]; then
        flags+=(--no-sandbox)
    fi
    chromium "${flags[@]}" "$@" 2>/dev/null
    rm -rf "$profile"
}

smoke_page() {
    local out="$1"
    local flags
    flags=$(smoke_pkg_config --cflags --libs sdl2 SDL2_mixer sqlite3 imgui)
    # SDL's audio calls two JavaScript helpers that emcc adds by itself only for its own SDL port.
    # Compiled synchronously, main has run when the page's load ends, which is when Chromium reads it.
    # shellcheck disable=SC2086
    em++ -std=c++20 -O2 "$SMOKE_DIR/PageSmoke.cpp" -o "$out/page.js" $flags \
        -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sSINGLE_FILE=1 -sWASM_ASYNC_COMPILATION=0 \
        -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE='$autoResumeAudioContext,$dynCall'
    # emcc's own page goes through htmlmin, which Debian's emscripten calls wrongly.
    cp "$SMOKE_DIR/smoke-page.html" "$out/page.html"
    if ! command -v chromium >/dev/null 2>&1; then
        bumpfall_apt_install chromium
    fi
    local title
    title=$(smoke_chromium --dump-dom "file://$out/page.html" | sed -n 's:.*<title>\(.*\)</title>.*:\1:p')
    smoke_chromium --screenshot="$out/page.png" "file://$out/page.html"
    echo "page: $title (screenshot $out/page.png)"
    [[ "$title" == PASS* ]]
}

main() {
    local out="${1:-}"
    if [ -z "$out" ]; then
        out=$(mktemp -d "${TMPDIR:-/tmp}/bumpfall-web-smoke.XXXXXX")
    fi
    mkdir -p "$out"
    bumpfall_web_use_built
    smoke_libraries "$out"
    smoke_page "$out"
}

main "$@"
