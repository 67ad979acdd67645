#!/usr/bin/env bash
# Installs what is missing, builds the game in Release and starts it beside a local bumpfall-server
# (SQLite in the data directory, development issuer) on a free loopback port. Arguments go to the
# game; --offline plays without the server.
set -euo pipefail
cd "$(dirname "$0")"

source scripts/deps.sh
bumpfall_install_deps

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUMPFALL_BUILD_BENCH=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target bumpfall bumpfall-server

offline=0
data_dir=""
game_args=()
while [ $# -gt 0 ]; do
    case "$1" in
        --offline) offline=1 ;;
        --data-dir) game_args+=("$1"); shift; data_dir="${1:-}"; game_args+=("$data_dir") ;;
        *) game_args+=("$1") ;;
    esac
    shift
done
if [ "$offline" = 1 ]; then
    exec build/release/src/bumpfall "${game_args[@]}"
fi

if [ -z "$data_dir" ]; then
    case "${XDG_DATA_HOME:-}" in
        /*) data_dir="$XDG_DATA_HOME/bumpfall" ;;
        *) data_dir="$HOME/.local/share/bumpfall" ;;
    esac
fi
server_dir="$data_dir/server"
mkdir -p "$server_dir"
port_file="$server_dir/port"
rm -f "$port_file"
build/release/server/bumpfall-server --data-dir "$server_dir" --dev-issuer --port 0 --port-file "$port_file" \
    --access-log "$server_dir/access.log" 2>>"$server_dir/server.log" &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null' EXIT
for _ in $(seq 1 300); do
    [ -s "$port_file" ] && break
    kill -0 "$server_pid" 2>/dev/null || { echo "bumpfall-server did not start; see $server_dir/server.log" >&2; exit 1; }
    sleep 0.1
done
[ -s "$port_file" ] || { echo "bumpfall-server did not start listening" >&2; exit 1; }
build/release/src/bumpfall --server "http://127.0.0.1:$(cat "$port_file")" "${game_args[@]}"
