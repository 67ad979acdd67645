#!/usr/bin/env bash
# Debian packages the game, the server and the tests need; sourced by run.sh and test.sh.

BUMPFALL_PACKAGES=(
    build-essential cmake ninja-build pkg-config git
    libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
    libgl-dev libgles-dev libgl1-mesa-dri libegl-mesa0
    libbullet-dev librecast-dev libglm-dev nlohmann-json3-dev libimgui-dev libtweeny-dev
    libsqlite3-dev libcurl4-openssl-dev libcpp-httplib-dev libssl-dev libjwt-dev
    libpqxx-dev postgresql
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-dejavu-core fonts-quicksand librsvg2-bin
    xvfb xauth x11-utils imagemagick
)

bumpfall_install_deps() {
    local missing=()
    local p
    for p in "${BUMPFALL_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installing missing packages: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
