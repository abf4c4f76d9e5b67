#!/usr/bin/env bash
# Builds and runs every test: a normal build, then the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, then each fuzz harness for a few seconds (scripts/fuzz.sh). Prints the
# output of every failing test, the time of each phase, and ends with ctest's summary lines and the
# fuzz summary. ctest runs one process per test suite; build/ctest.log keeps the whole run.
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
start=$SECONDS
phase_start=$SECONDS
times=()
phase() { times+=("$(printf '%-28s %5ds' "$1" $((SECONDS - phase_start)))"); echo "== $1: $((SECONDS - phase_start))s"; phase_start=$SECONDS; }
fail() { echo "FAILED: $1"; printf '%s\n' "${times[@]}"; exit 1; }
# When the disk is short of room, a finished phase's object files and precompiled headers go: the
# next phase needs only its own, and the executables and test logs stay.
free_kib() { df --output=avail -k . | tail -n 1 | tr -d ' '; }
shrink() {
    if [ "$(free_kib)" -lt $((12 * 1024 * 1024)) ]; then
        find "$1" \( -name '*.o' -o -name '*.gch' -o -name '*.pch' \) -delete
        echo "== disk short of room: object files of $1 removed ($(($(free_kib) / 1024)) MiB free)"
    fi
}

# Runs one build's tests; prints what each failing test wrote, then ctest's summary.
run_tests() {
    local dir=$1
    ctest --test-dir "$dir" -j "$jobs" --output-on-failure > "$dir/ctest.log" 2>&1
    local status=$?
    # With --output-on-failure, a failing test's output follows its result line, up to the next
    # test's line.
    awk '/^ *[0-9]+\/[0-9]+ Test +#[0-9]+:/ { show = ($0 ~ /\*\*\*|Not Run/) }
         /^ *Start +[0-9]+:/ { show = 0 }
         /tests passed|tests failed/ { show = 0 }
         show' "$dir/ctest.log"
    sed -n '/tests passed\|tests failed/,$p' "$dir/ctest.log"
    return $status
}

bash scripts/deps.sh test || fail "installing dependencies"
phase "dependencies"

bash scripts/page.sh test || fail "page (build and unit tests)"
phase "page"

# Line tables only: full debug information would take several gigabytes of disk over the three builds.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
      -DKELDRA_BUILD_PROGRAMS=ON -DKELDRA_BUILD_TESTS=ON -DKELDRA_BUILD_BENCH=ON >/dev/null || fail "configure"
cmake --build build -j "$jobs" || fail "build"
phase "build"
run_tests build
normal=$?
phase "tests"
bash scripts/page.sh browser > build/web-tests.log 2>&1
browser=$?
if [ $browser -ne 0 ]; then grep -A 30 '^not ok' build/web-tests.log | head -n 150; fi
tail -n 8 build/web-tests.log
phase "page (browser)"

# keldra-mcp through the official MCP client.
bash scripts/mcp.sh > build/mcp-tests.log 2>&1
mcp=$?
if [ $mcp -ne 0 ]; then grep -A 30 '^not ok' build/mcp-tests.log | head -n 80; fi
phase "mcp client"
shrink build

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1" -DKELDRA_SANITIZE=ON \
      -DKELDRA_BUILD_PROGRAMS=ON -DKELDRA_BUILD_TESTS=ON -DKELDRA_BUILD_BENCH=OFF -DKELDRA_BUILD_DESKTOP=OFF \
      >/dev/null || fail "configure (sanitizers)"
cmake --build build-asan -j "$jobs" || fail "build (sanitizers)"
phase "build (sanitizers)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 run_tests build-asan
sanitized=$?
phase "tests (sanitizers)"
shrink build-asan

bash scripts/fuzz.sh
fuzzed=$?
phase "fuzz"

echo "== phases"
printf '%s\n' "${times[@]}"
echo "total $((SECONDS - start))s"
echo "normal build:    $(grep -E 'tests passed|tests failed' build/ctest.log | tail -n 1)"
echo "sanitizer build: $(grep -E 'tests passed|tests failed' build-asan/ctest.log | tail -n 1)"
echo "fuzz:            $(cat build-fuzz/fuzz-summary.txt 2>/dev/null || echo 'did not run')"
echo "browser tests:   $(grep -E '^# (pass|fail)' build/web-tests.log | tr '\n' ' ')"
echo "mcp client:      $(grep -E '^# (pass|fail)' build/mcp-tests.log | tr '\n' ' ')"
[ $normal -eq 0 ] && [ $browser -eq 0 ] && [ $mcp -eq 0 ] && [ $sanitized -eq 0 ] && [ $fuzzed -eq 0 ]
