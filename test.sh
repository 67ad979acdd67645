#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds, and runs every test: a warnings-as-errors
# Release build, then the same tests under AddressSanitizer and UndefinedBehaviorSanitizer, and
# under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")"

source scripts/deps.sh
bumpfall_install_deps

jobs=$(nproc)
# Many tests spend their time waiting on sockets, child processes and the database, so twice as many
# run at once as there are cores.
test_jobs=$((jobs * 2))
status=0

scripts/check-format.sh || status=1

cmake -S . -B build/ci -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUMPFALL_WERROR=ON
cmake --build build/ci -j "$jobs"

# Sanitizers with asserts on; -O1 and line tables keep the build quick and the reports readable.
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DBUMPFALL_WERROR=ON -DBUMPFALL_SANITIZE=ON -DBUMPFALL_BUILD_BENCH=OFF
cmake --build build/asan -j "$jobs"

# ThreadSanitizer: only the test program and the two programs it starts are built.
cmake --preset tsan
cmake --build --preset tsan -j "$jobs"

# Xvfb and a private PostgreSQL cluster for the end-to-end and server tests; stopped on exit.
source scripts/test-services.sh
bumpfall_start_test_services

# Real-window tests share one display and its pointer, so they run one at a time.
(cd build/ci && ctest --output-on-failure -j "$test_jobs" -E 'EndToEnd') || status=1
(cd build/ci && ctest --output-on-failure -R 'EndToEnd') || status=1

# Mesa and the display server leak by design; the sanitizer run skips the real-window tests.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
(cd build/asan && ctest --output-on-failure -j "$test_jobs" -E 'EndToEnd') || status=1

# Reports go to build/tsan/reports (the preset's TSAN_OPTIONS), so that those of the servers and games
# the tests start are seen as well.
rm -f build/tsan/reports/report.*
ctest --preset tsan -j "$test_jobs" || status=1
if compgen -G "build/tsan/reports/report.*" >/dev/null; then
    echo "ThreadSanitizer reports:"
    cat build/tsan/reports/report.*
    status=1
fi

exit $status
