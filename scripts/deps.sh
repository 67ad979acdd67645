#!/usr/bin/env bash
# Debian packages the game, the server and the tests need; sourced by run.sh and test.sh.

BUMPFALL_PACKAGES=(
    build-essential cmake ninja-build pkg-config git
    libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
    libgl-dev libgles-dev libgl1-mesa-dri libegl-mesa0
    libbullet-dev librecast-dev libglm-dev libfribidi-dev nlohmann-json3-dev libimgui-dev
    libsqlite3-dev libcurl4-openssl-dev libcpp-httplib-dev libboost-dev libssl-dev curl
    libpqxx-dev postgresql libenet-dev
    libgtest-dev libgmock-dev libbenchmark-dev clang-format
    fonts-dejavu-core fonts-quicksand fonts-wqy-microhei fonts-symbola librsvg2-bin nodejs iso-codes
    xvfb xauth x11-utils xdotool imagemagick
)

# The country flags' SVGs (npm's flag-icons), kept in a cache that the build reads (cmake/Flags.cmake).
BUMPFALL_FLAG_ICONS_VERSION=7.5.0

# The folder for everything the builds download or build outside the repository.
bumpfall_cache_root() {
    local cache="${XDG_CACHE_HOME:-}"
    case "$cache" in
        /*) ;;
        *) cache="$HOME/.cache" ;;
    esac
    echo "$cache/bumpfall"
}

bumpfall_npm_prefix() {
    echo "$(bumpfall_cache_root)/npm"
}

bumpfall_install_flag_icons() {
    local prefix
    prefix=$(bumpfall_npm_prefix)
    local manifest="$prefix/node_modules/flag-icons/package.json"
    if [ -f "$manifest" ] && grep -q "\"version\": \"$BUMPFALL_FLAG_ICONS_VERSION\"" "$manifest"; then
        return 0
    fi
    # Debian's nodejs comes without npm; other builds of nodejs bundle it and conflict with the package.
    if ! command -v npm >/dev/null 2>&1; then
        bumpfall_apt_install npm
    fi
    echo "Installing flag-icons@$BUMPFALL_FLAG_ICONS_VERSION into $prefix"
    mkdir -p "$prefix"
    npm install --prefix "$prefix" --no-audit --no-fund --loglevel=error \
        "flag-icons@$BUMPFALL_FLAG_ICONS_VERSION"
}

bumpfall_install_deps() {
    bumpfall_install_packages
    bumpfall_install_flag_icons
}

bumpfall_install_packages() {
    local missing=()
    local p
    for p in "${BUMPFALL_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    bumpfall_apt_install "${missing[@]}"
}

bumpfall_apt_install() {
    echo "Installing missing packages: $*"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "$@"
}
