#!/usr/bin/env bash
# Builds and runs every test: a normal build, then the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer in a clang build, then, from that same build, each fuzz harness for a few
# seconds (scripts/fuzz.sh). The sanitizer build compiles at the lowest priority while the normal
# build's tests run, the MCP client's tests run beside the browser tests, and the page's checks beside
# the normal build. Each header is compiled alone (scripts/headers.py) beside the builds. Each build's
# compile commands are held to the project's warnings (scripts/warnings.py), and what its compiles
# read is preprocessed again for pragmas (scripts/pragmas.py) beside its tests. Prints the
# output of every failing test, the time of each phase, and ends with ctest's summary lines and the
# fuzz summary, with ccache's hits and the ten slowest files of each build, and the headers of the
# change with how many of the normal build's files each reaches. ctest runs one process per
# test suite; build/ctest.log keeps the whole run. CMAKE_BUILD_PARALLEL_LEVEL, when set, says how many
# jobs run at once (else one per core).
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
start=$SECONDS
phase_start=$SECONDS
times=()
phase() { times+=("$(printf '%-34s %5ds' "$1" $((SECONDS - phase_start)))"); echo "== $1: $((SECONDS - phase_start))s"; phase_start=$SECONDS; }
fail() { echo "FAILED: $1"; printf '%s\n' "${times[@]}"; exit 1; }
# A phase that fails ends the run: what still runs beside it (the sanitizer build, the page's checks)
# goes with it.
trap 'kill $(jobs -p) 2> /dev/null' EXIT

# What each build cost: ccache's hits and misses during it, and its ten slowest steps.
figures=()
cache_counts() {
    ccache --print-stats 2>/dev/null |
        awk '$1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { hits += $2 }
             $1 == "cache_miss" { misses = $2 }
             $1 == "could_not_use_precompiled_header" { refused = $2 }
             END { print hits + 0, misses + 0, refused + 0 }'
}
# The steps of the folder's last ninja run, slowest first: ninja appends each step as it ends, so
# that run is the tail of .ninja_log whose end times keep growing.
slowest_steps() {
    [ -f "$1/.ninja_log" ] || return 0
    awk -F'\t' '!/^#/ && !($1 == start[n] && $2 == end[n]) { n++; start[n] = $1; end[n] = $2; out[n] = $4 }
        END { first = n; while (first > 1 && end[first - 1] <= end[first]) first--
              for (i = first; i <= n; i++) printf "%7.1fs  %s\n", (end[i] - start[i]) / 1000, out[i] }' \
        "$1/.ninja_log" | sort -rn | head -n 10 | sed -E 's#CMakeFiles/([^/]*)\.dir/#\1: #; s#\.o$##'
}
# Builds the folder's targets (any further arguments go to cmake --build) and keeps its figures.
build() {
    local dir=$1 before after
    shift
    before=$(cache_counts)
    cmake --build "$dir" -j "$jobs" "$@" || return 1
    after=$(cache_counts)
    read -r h0 m0 r0 <<< "$before"
    read -r h1 m1 r1 <<< "$after"
    figures+=("$dir: ccache $((h1 - h0)) hits, $((m1 - m0)) misses, $((r1 - r0)) refused (precompiled header); slowest steps:")
    mapfile -t -O "${#figures[@]}" figures < <(slowest_steps "$dir")
}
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

# The text of every project file first; what each build's compiles read follows each build.
python3 scripts/pragmas.py || fail "pragmas (a pragma silences the compiler: scripts/pragmas.py)"
phase "pragmas"

bash scripts/format.sh --check || fail "format (a source differs from .clang-format: bash scripts/format.sh)"
phase "format"

# Line tables only: full debug information would take several gigabytes of disk over the two builds.
# CI builds from scratch, where batches of sources (cmake/KeldraBatches.cmake) halve the build; a
# developer's build/ stays one object a file, so that a change recompiles only its own files.
# CI also fails on any compiler warning (here and in the sanitizer build); a developer's build shows it.
batches=OFF
warnings_fail=OFF
[ -n "${CI:-}" ] && batches=ON && warnings_fail=ON
export KELDRA_WARNINGS_AS_ERRORS=$warnings_fail
configure() {
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
          -DKELDRA_UNITY_BUILD=$batches -DKELDRA_WARNINGS_AS_ERRORS=$warnings_fail \
          -DKELDRA_BUILD_PROGRAMS=ON -DKELDRA_BUILD_TESTS=ON -DKELDRA_BUILD_BENCH=ON >/dev/null
}
# Each header compiles alone (scripts/headers.py), with the flags the configure gives its target:
# batches hide a missing include that the next one-object-a-file build trips on. Every header is
# checked, in CI too, so that a fault of any commit of a submission is found; only those that
# changed, or whose includes did, since they last passed are compiled again. The check runs beside
# the page's build and the C++ build, a little below them, and is waited for before the tests.
configure || fail "configure"
CMAKE_BUILD_PARALLEL_LEVEL=$jobs nice -n 10 python3 scripts/headers.py check build > build/headers.log 2>&1 &
header_check=$!

# The page is built first, as the window packs it; its type check and unit tests run beside the
# C++ build, which leaves a core to them.
bash scripts/page.sh || fail "page (build)"
bash scripts/page.sh checks > build/page-checks.log 2>&1 &
page_checks=$!
phase "page (build)"

# Configured again: the window's program is built only once the page is there.
configure || fail "configure"
# The compile checks themselves, over a build of plants (tests/fixtures/checks/): a few seconds.
python3 scripts/compiles.test.py > build/compiles-test.log 2>&1 ||
    { cat build/compiles-test.log; fail "compile checks (a plant passes them: python3 scripts/compiles.test.py)"; }
# What the compiler is given, from every compile of the build's graph: the project's warning set
# (cmake/warnings.txt) and -Werror on every compile, nothing that turns a warning off, no flag by
# another road (a launcher, a response or specs file, the environment).
python3 scripts/warnings.py build || fail "warnings (a compile is given fewer warnings: cmake/warnings.txt)"
build build || fail "build"
# Beside the slowest steps: how many of this build's files each header of the change reaches.
mapfile -t -O "${#figures[@]}" figures < <(python3 scripts/headers.py reach build)
phase "build"
wait $header_check || { cat build/headers.log; fail "headers (one does not compile alone: python3 scripts/headers.py check)"; }
tail -n 1 build/headers.log
phase "headers (each alone, beside the builds)"
# The pragmas the compiler read: each compile of the build preprocessed again, a little below the
# tests it runs beside, and waited for once they are done.
CMAKE_BUILD_PARALLEL_LEVEL=$jobs nice -n 10 python3 scripts/pragmas.py build > build/pragmas.log 2>&1 &
compiled_pragmas=$!
# The floors and the areas' lists, over what the build's compiles and the headers compiled alone read
# (their passes are kept, so the headers are not compiled again).
CMAKE_BUILD_PARALLEL_LEVEL=$jobs bash scripts/includes-check.sh build ||
    fail "includes (an include points to a higher floor, or leaves its area's list: scripts/layers.txt)"
phase "includes (floors and layers, from the build's records)"
wait $page_checks || { tail -n 60 build/page-checks.log; fail "page (type check and unit tests)"; }
tail -n 4 build/page-checks.log
phase "page (checks, beside the build)"

# The sanitizer build (scripts/sanitizer-build.sh: one clang build serves the sanitizer tests and the
# fuzz harnesses) compiles at the lowest priority beside the normal build's tests, taking only the
# cores they leave, and is waited for once the browser tests are done.
bash scripts/sanitizer-build.sh || fail "configure (sanitizers)"
python3 scripts/warnings.py build-asan || fail "warnings (sanitizers: a compile is given fewer warnings: cmake/warnings.txt)"
asan_started=$SECONDS
figures_before=${#figures[@]}
(
    renice -n 19 $BASHPID > /dev/null
    build build-asan > build-asan/build.log 2>&1
    status=$?
    printf '%s\n' "${figures[@]:$figures_before}" > build-asan/build-figures.txt
    exit $status
) &
asan_build=$!

run_tests build
normal=$?
phase "tests"
wait $compiled_pragmas || { cat build/pragmas.log; fail "pragmas (what the compiler read silences it: python3 scripts/pragmas.py build)"; }
tail -n 1 build/pragmas.log
phase "pragmas (as compiled, beside the tests)"
# keldra-mcp through the official MCP client, beside the browser tests: it drives one tool server
# and leaves the cores to the browsers.
bash scripts/mcp.sh > build/mcp-tests.log 2>&1 &
mcp_job=$!
bash scripts/page.sh browser > build/web-tests.log 2>&1
browser=$?
if [ $browser -ne 0 ]; then grep -A 30 '^not ok' build/web-tests.log | head -n 150; fi
tail -n 8 build/web-tests.log
phase "page (browser)"
wait $mcp_job
mcp=$?
if [ $mcp -ne 0 ]; then grep -A 30 '^not ok' build/mcp-tests.log | head -n 80; fi
phase "mcp client (beside the browsers)"
shrink build

wait $asan_build
asan_status=$?
mapfile -t -O "${#figures[@]}" figures < build-asan/build-figures.txt
if [ $asan_status -ne 0 ]; then grep -B 2 -A 12 'error:' build-asan/build.log | head -n 120; fail "build (sanitizers)"; fi
echo "== the sanitizer build took $((SECONDS - asan_started))s from its start"
phase "build (sanitizers, waited for)"
# clang's reading of the same sources, and the fuzz harnesses only it builds, beside its tests.
CMAKE_BUILD_PARALLEL_LEVEL=$jobs nice -n 10 python3 scripts/pragmas.py build-asan > build-asan/pragmas.log 2>&1 &
asan_pragmas=$!
# The sanitizers' red zones around every frame, in test files compiled without optimisation (whose
# copies of the shared templates the linker may keep for the libraries too), take several times the
# stack of a normal build: the deepest documents the JSON tests read need more than the usual 8 MiB.
(
    ulimit -S -s $((64 * 1024)) 2> /dev/null || ulimit -S -s "$(ulimit -H -s)"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 run_tests build-asan
)
sanitized=$?
phase "tests (sanitizers)"
wait $asan_pragmas || { cat build-asan/pragmas.log; fail "pragmas (sanitizers: what the compiler read silences it: python3 scripts/pragmas.py build-asan)"; }
tail -n 1 build-asan/pragmas.log
phase "pragmas (as compiled, sanitizers)"

JOBS=$jobs bash scripts/fuzz.sh
fuzzed=$?
phase "fuzz"
shrink build-asan

echo "== phases"
printf '%s\n' "${times[@]}"
echo "total $((SECONDS - start))s"
printf '%s\n' "${figures[@]}"
echo "ccache -s (since its figures were last zeroed):"
ccache -s 2>/dev/null | sed -n '/^Cacheable calls/,/^  Misses/p'
echo "normal build:    $(grep -E 'tests passed|tests failed' build/ctest.log | tail -n 1)"
echo "sanitizer build: $(grep -E 'tests passed|tests failed' build-asan/ctest.log | tail -n 1)"
echo "fuzz:            $(cat build-asan/fuzz-summary.txt 2>/dev/null || echo 'did not run')"
echo "browser tests:   $(grep -E '^# (pass|fail)' build/web-tests.log | tail -n 2 | tr '\n' ' ')"
echo "mcp client:      $(grep -E '^# (pass|fail)' build/mcp-tests.log | tr '\n' ' ')"
[ $normal -eq 0 ] && [ $browser -eq 0 ] && [ $mcp -eq 0 ] && [ $sanitized -eq 0 ] && [ $fuzzed -eq 0 ]
