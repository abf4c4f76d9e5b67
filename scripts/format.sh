#!/usr/bin/env bash
# The C++ sources as .clang-format writes them.
#   bash scripts/format.sh           rewrites every tracked .h/.cpp file that differs
#   bash scripts/format.sh --check   lists the files that differ and exits 1 when there are any
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
    echo "clang-format not found" >&2
    exit 1
fi
if [ "${1:-}" = "--check" ]; then
    differing=$(git ls-files -z '*.h' '*.cpp' |
        xargs -0 -n 50 -P "$(nproc)" clang-format --dry-run 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning:.*/\1/p' | sort -u)
    if [ -n "$differing" ]; then
        echo "$differing"
        echo "$(echo "$differing" | wc -l) files differ from .clang-format: bash scripts/format.sh rewrites them" >&2
        exit 1
    fi
    exit 0
fi
git ls-files -z '*.h' '*.cpp' | xargs -0 -n 50 -P "$(nproc)" clang-format -i
