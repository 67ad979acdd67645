#!/usr/bin/env bash
# Installs what is missing, builds the game in Release and starts it. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"

source scripts/deps.sh
bumpfall_install_deps

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUMPFALL_BUILD_BENCH=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target bumpfall bumpfall-server

exec build/release/src/bumpfall "$@"
