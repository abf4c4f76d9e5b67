#!/usr/bin/env bash
# Installs what is missing, builds the programs (no tests, no benchmarks) and starts Keldra.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh run
# A new build folder compiles in batches of one folder's files, as CI does (cmake/KeldraBatches.cmake),
# with line tables only, as the test run does: a first build takes minutes, not half an hour. A folder
# that exists keeps how it was configured, so that a developer's build/ (scripts/test.sh makes it one
# object a file) recompiles only what a change touches.
first=()
if [ ! -f build/CMakeCache.txt ]; then
    first=(-DKELDRA_UNITY_BUILD=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG")
    echo "First build of build/: in batches of sources, as CI builds it (about ten minutes on four cores)"
fi
configure() {
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${first[@]}" -DKELDRA_BUILD_PROGRAMS=ON \
          -DKELDRA_BUILD_TESTS=OFF -DKELDRA_BUILD_BENCH=OFF >/dev/null
}
# CMAKE_BUILD_PARALLEL_LEVEL, when set, says how many compilers run at once. Each step ninja starts
# shows how far the build has come: steps done of all, and the seconds since it began.
build() { NINJA_STATUS="[%f/%t %es] " cmake --build build -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "$@"; }

# The page (scripts/page.sh) builds beside everything but the window, which packs it; the window's
# program exists once the page does, so a build that began without it configures again.
mkdir -p build
bash scripts/page.sh > build/page.log 2>&1 &
page=$!
configure || { wait $page; exit 1; }
build --target quorvel-server quorvel-agent keldra-mcp KeldraShell asset-packer || { wait $page; exit 1; }
wait $page || { cat build/page.log; echo "FAILED: the page's build (scripts/page.sh)"; exit 1; }
ninja -C build -t targets all | grep '^bin/keldra:' > /dev/null || configure
build
exec build/bin/keldra "$@"
