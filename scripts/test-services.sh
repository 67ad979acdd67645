#!/usr/bin/env bash
# Services the tests need, started by test.sh and stopped when it exits. Sourced.

BUMPFALL_SERVICE_PIDS=()

source "$(dirname "${BASH_SOURCE[0]}")/postgres-cluster.sh"

bumpfall_stop_test_services() {
    local pid
    for pid in "${BUMPFALL_SERVICE_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    bumpfall_stop_postgres
}

bumpfall_start_xvfb() {
    if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
        return 0
    fi
    local fifo
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    BUMPFALL_SERVICE_PIDS+=($!)
    local display
    read -r display <"$fifo"
    rm -f "$fifo"
    export DISPLAY=":$display"
    echo "Xvfb on $DISPLAY"
}

bumpfall_start_test_services() {
    trap bumpfall_stop_test_services EXIT
    # Without a session bus libdbus forks dbus-launch from whichever thread asks first (SDL's audio
    # opener); a fork while another thread holds AddressSanitizer's allocator lock hangs the child.
    export DBUS_SESSION_BUS_ADDRESS="${DBUS_SESSION_BUS_ADDRESS:-disabled:}"
    bumpfall_start_xvfb
    bumpfall_start_postgres
}
