#!/usr/bin/env bash
# Installs what is missing, builds the programs (no tests, no benchmarks) and starts Keldra.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh run
bash scripts/page.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELDRA_BUILD_PROGRAMS=ON \
      -DKELDRA_BUILD_TESTS=OFF -DKELDRA_BUILD_BENCH=OFF >/dev/null
# CMAKE_BUILD_PARALLEL_LEVEL, when set, says how many compilers run at once.
cmake --build build -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
exec build/bin/keldra "$@"
