#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ in the sanitizer build, build-asan/ (scripts/sanitizer-build.sh,
# clang), and runs them side by side (JOBS at a time, one core each), each for a bounded time on its
# seed folders.
# Usage: scripts/fuzz.sh [Name]   (FUZZ_SECONDS=60 for longer runs, JOBS=n; else
#                                  CMAKE_BUILD_PARALLEL_LEVEL, else one per core)
# Each run's new corpus entries go to build-asan/corpus/<Name>/, crashing inputs to
# build-asan/crashes/<Name>/, each harness's log to build-asan/logs/<Name>.log. Exits non-zero when a
# harness fails; the last line, also kept in build-asan/fuzz-summary.txt, says how it went.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-3}
jobs=${JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}
only=${1:-}
out=build-asan

summary() {
    echo "fuzz: $1"
    mkdir -p "$out" && echo "$1" > "$out/fuzz-summary.txt"
}
rm -f "$out/fuzz-summary.txt"

bash scripts/deps.sh test || { summary "installing dependencies failed"; exit 1; }
bash scripts/sanitizer-build.sh || { summary "configure failed"; exit 1; }
cmake --build "$out" -j "$jobs" --target keldra-fuzzers || { summary "build failed"; exit 1; }

mapfile -t harnesses < "$out/fuzz/harnesses"
if [ -n "$only" ]; then
    if ! printf '%s\n' "${harnesses[@]}" | grep -qx -- "$only"; then
        summary "no harness named $only (have: ${harnesses[*]})"
        exit 2
    fi
    harnesses=("$only")
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# Runs one harness; its result line goes to build-asan/logs/<Name>.result, "ok" or "FAILED" first.
fuzz_one() {
    local name=$1
    local corpus="$out/corpus/$name" crashes="$out/crashes/$name" log="$out/logs/$name.log"
    local result="$out/logs/$name.result"
    # A fresh scratch corpus each run keeps the run's length bounded by FUZZ_SECONDS.
    rm -rf "$corpus"
    mkdir -p "$corpus" "$crashes"
    local seeds=()
    if [ -f "$out/fuzz/corpora/$name" ]; then mapfile -t seeds < "$out/fuzz/corpora/$name"; fi
    # The first folder receives what the fuzzer finds; the seed folders are only read.
    "$out/bin/fuzz-$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
        -artifact_prefix="$crashes/" -print_final_stats=1 "$corpus" "${seeds[@]}" > "$log" 2>&1
    local status=$?
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    if [ $status -eq 0 ]; then
        printf 'ok fuzz-%-22s ok: %s runs in %ss, %s seed folders\n' "$name" "${runs:-?}" "$seconds" "${#seeds[@]}" \
            > "$result"
    else
        local input
        input=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)
        printf 'FAILED %s (exit %s) %s\n' "$name" "$status" "${input:-none written}" > "$result"
    fi
}

# The harnesses run side by side, each on one core, at most JOBS at a time.
mkdir -p "$out/logs"
running=0
for name in "${harnesses[@]}"; do
    [ -n "$name" ] || continue
    rm -f "$out/logs/$name.result"
    if [ $running -ge "$jobs" ]; then
        wait -n
        running=$((running - 1))
    fi
    fuzz_one "$name" &
    running=$((running + 1))
done
wait

failed=()
for name in "${harnesses[@]}"; do
    [ -n "$name" ] || continue
    result=$(cat "$out/logs/$name.result" 2>/dev/null || echo "FAILED $name (no result) none written")
    if [[ $result == ok\ * ]]; then
        echo "${result#ok }"
    else
        read -r _ _ exit_text exit_code input <<< "$result"
        log="$out/logs/$name.log"
        echo "fuzz-$name FAILED $exit_text $exit_code; input: $input; log: $log"
        tail -n 60 "$log" 2>/dev/null
        failed+=("$name (input: $input)")
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    summary "${#failed[@]} of ${#harnesses[@]} harnesses failed: ${failed[*]}"
    exit 1
fi
summary "${#harnesses[@]} harnesses, ${seconds}s each, no crash"
