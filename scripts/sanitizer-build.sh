#!/usr/bin/env bash
# Configures build-asan/, the one clang build with AddressSanitizer and UndefinedBehaviorSanitizer:
# scripts/test.sh runs every test there, scripts/fuzz.sh the libFuzzer harnesses, so that the core
# is compiled once for both. The libraries also carry libFuzzer's coverage (fuzzer-no-link), which the
# tests' sanitizer runtime serves. Line tables are all the reports need. The window is left out. It
# compiles its sources in batches (cmake/KeldraBatches.cmake) and includes the shared headers instead of
# precompiling them (cmake/KeldraSharedHeaders.cmake): it is nearly always built from scratch, and a
# clone in another folder then gets its objects from the compiler cache. With $KELDRA_WARNINGS_AS_ERRORS
# ON (CI's scripts/test.sh) a compiler warning fails the build.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang++ >/dev/null; then
    echo "clang++ not found" >&2
    exit 1
fi
cmake -S . -B build-asan -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DKELDRA_SANITIZE=ON -DKELDRA_BUILD_FUZZ=ON -DKELDRA_UNITY_BUILD=ON -DKELDRA_PRECOMPILED_HEADERS=OFF \
      -DKELDRA_BUILD_PROGRAMS=ON -DKELDRA_BUILD_TESTS=ON -DKELDRA_BUILD_BENCH=OFF -DKELDRA_BUILD_DESKTOP=OFF \
      -DKELDRA_WARNINGS_AS_ERRORS="${KELDRA_WARNINGS_AS_ERRORS:-OFF}" \
      >/dev/null
