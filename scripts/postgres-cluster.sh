#!/usr/bin/env bash
# A private PostgreSQL cluster for the server tests: a temporary directory, 127.0.0.1 only, a free
# port, removed on stop. PostgreSQL refuses to run as root, so under root it runs as an
# unprivileged system user. Sourced by scripts/test-services.sh; exports BUMPFALL_TEST_PG_URL.

BUMPFALL_PG_BIN=/usr/lib/postgresql/15/bin
BUMPFALL_PG_DIR=""
BUMPFALL_PG_USER=bumpfall-test

bumpfall_pg_run() {
    if [ "$(id -u)" -eq 0 ]; then
        (cd / && runuser -u "$BUMPFALL_PG_USER" -- "$@")
    else
        "$@"
    fi
}

bumpfall_start_postgres() {
    if [ ! -x "$BUMPFALL_PG_BIN/initdb" ]; then
        echo "PostgreSQL 15 is not installed: the server tests on PostgreSQL will be skipped"
        return 0
    fi
    if [ "$(id -u)" -eq 0 ] && ! id "$BUMPFALL_PG_USER" >/dev/null 2>&1; then
        useradd --system --no-create-home --shell /usr/sbin/nologin "$BUMPFALL_PG_USER"
    fi
    BUMPFALL_PG_DIR=$(mktemp -d /tmp/bumpfall-pg.XXXXXX)
    if [ "$(id -u)" -eq 0 ]; then
        chown "$BUMPFALL_PG_USER" "$BUMPFALL_PG_DIR"
    fi
    # Trust is safe enough here: the cluster lives for one test run, on loopback, with test data only.
    bumpfall_pg_run "$BUMPFALL_PG_BIN/initdb" -D "$BUMPFALL_PG_DIR/data" -U bumpfall --auth=trust -E UTF8 \
        --no-instructions >"$BUMPFALL_PG_DIR/initdb.log" 2>&1 || {
        cat "$BUMPFALL_PG_DIR/initdb.log"
        return 1
    }
    local attempt port
    for attempt in 1 2 3 4 5 6 7 8 9 10; do
        port=$((20000 + RANDOM % 30000))
        if bumpfall_pg_run "$BUMPFALL_PG_BIN/pg_ctl" -D "$BUMPFALL_PG_DIR/data" -l "$BUMPFALL_PG_DIR/server.log" -w \
            -o "-c listen_addresses=127.0.0.1 -p $port -c unix_socket_directories=$BUMPFALL_PG_DIR -c max_connections=400 -c fsync=off" \
            start >/dev/null; then
            bumpfall_pg_run "$BUMPFALL_PG_BIN/createdb" -h 127.0.0.1 -p "$port" -U bumpfall bumpfall_test
            export BUMPFALL_TEST_PG_URL="postgresql://bumpfall@127.0.0.1:$port/bumpfall_test"
            echo "PostgreSQL test cluster on 127.0.0.1:$port"
            return 0
        fi
    done
    echo "PostgreSQL test cluster did not start:"
    cat "$BUMPFALL_PG_DIR/server.log"
    return 1
}

bumpfall_stop_postgres() {
    if [ -n "$BUMPFALL_PG_DIR" ] && [ -d "$BUMPFALL_PG_DIR" ]; then
        bumpfall_pg_run "$BUMPFALL_PG_BIN/pg_ctl" -D "$BUMPFALL_PG_DIR/data" -m immediate -w stop >/dev/null 2>&1 || true
        rm -rf "$BUMPFALL_PG_DIR"
        BUMPFALL_PG_DIR=""
    fi
}
