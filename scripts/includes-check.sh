#!/usr/bin/env bash
# The include checks, over what the compiler read: builds what they read when it is not there yet
# (the page, the configure and the build of test.sh, each a no-op when current), compiles each header
# alone (scripts/headers.py, which keeps what each one read), then checks the floors and the areas'
# lists (scripts/floors.py, scripts/layers.py) against the build's dependency records.
# Usage: scripts/includes-check.sh [build folder, build by default]
# The test run calls it once its build is done; CMAKE_BUILD_PARALLEL_LEVEL says how many jobs run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
if [ ! -f "$build/build.ninja" ]; then
    bash scripts/page.sh
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
          -DKELDRA_UNITY_BUILD=OFF -DKELDRA_WARNINGS_AS_ERRORS=OFF \
          -DKELDRA_BUILD_PROGRAMS=ON -DKELDRA_BUILD_TESTS=ON -DKELDRA_BUILD_BENCH=ON > /dev/null
fi
# Every object, so that the records are those of the sources as they stand.
if ! ninja -C "$build" -n 2> /dev/null | tail -n 1 | grep -q '^ninja: no work to do'; then
    bash scripts/page.sh
    cmake --build "$build" -j "$jobs"
fi
status=0
CMAKE_BUILD_PARALLEL_LEVEL=$jobs python3 scripts/headers.py check "$build" > "$build/headers.log" 2>&1 ||
    { cat "$build/headers.log"; status=1; }
tail -n 1 "$build/headers.log"
python3 scripts/floors.py "$build" || status=1
python3 scripts/layers.py "$build" || status=1
exit $status
