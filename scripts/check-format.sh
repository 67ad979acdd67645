#!/usr/bin/env bash
# Lists the repository's C++ files that clang-format (with .clang-format) would change; fails if any.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
report=$(git ls-files -z -- '*.cpp' '*.h' '*.hpp' '*.cc' |
    xargs -0 -n 100 -P "$(nproc)" clang-format --dry-run --Werror 2>&1) || status=$?
unformatted=$(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$report" | sort -u)

if [ -n "$unformatted" ]; then
    echo "Not formatted (run clang-format -i on them):"
    sed 's/^/  /' <<<"$unformatted"
    exit 1
fi
if [ "$status" -ne 0 ]; then
    # Not a formatting difference: a file it cannot read, a broken .clang-format, no clang-format.
    echo "clang-format failed:"
    echo "$report"
    exit 1
fi
echo "Formatting: every C++ file matches .clang-format"
