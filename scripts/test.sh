#!/usr/bin/env bash
# Builds and runs every test: a normal build, then the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, then each fuzz harness for a few seconds (scripts/fuzz.sh). Prints the
# time of each phase; ends with ctest's summary lines and the fuzz summary.
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
start=$SECONDS
phase_start=$SECONDS
times=()
phase() { times+=("$(printf '%-28s %5ds' "$1" $((SECONDS - phase_start)))"); echo "== $1: $((SECONDS - phase_start))s"; phase_start=$SECONDS; }
fail() { echo "FAILED: $1"; printf '%s\n' "${times[@]}"; exit 1; }

bash scripts/deps.sh test || fail "installing dependencies"
phase "dependencies"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || fail "configure"
cmake --build build -j "$jobs" || fail "build"
phase "build"
ctest --test-dir build -j "$jobs" --output-on-failure > build/ctest.log 2>&1
normal=$?
tail -n 40 build/ctest.log
phase "tests"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKELDRA_SANITIZE=ON \
      -DKELDRA_BUILD_PROGRAMS=ON -DKELDRA_BUILD_BENCH=OFF >/dev/null || fail "configure (sanitizers)"
cmake --build build-asan -j "$jobs" || fail "build (sanitizers)"
phase "build (sanitizers)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan -j "$jobs" --output-on-failure > build-asan/ctest.log 2>&1
sanitized=$?
tail -n 40 build-asan/ctest.log
phase "tests (sanitizers)"

bash scripts/fuzz.sh
fuzzed=$?
phase "fuzz"

echo "== phases"
printf '%s\n' "${times[@]}"
echo "total $((SECONDS - start))s"
echo "normal build:    $(grep -E 'tests passed|tests failed' build/ctest.log | tail -n 1)"
echo "sanitizer build: $(grep -E 'tests passed|tests failed' build-asan/ctest.log | tail -n 1)"
echo "fuzz:            $(cat build-fuzz/fuzz-summary.txt 2>/dev/null || echo 'did not run')"
[ $normal -eq 0 ] && [ $sanitized -eq 0 ] && [ $fuzzed -eq 0 ]
