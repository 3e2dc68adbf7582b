#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang under AddressSanitizer
# and UndefinedBehaviorSanitizer (in build-fuzz) and runs all of them at once,
# each for the given seconds from its seed corpus and with its dictionary.
# Prints the executions each survived; non-zero when one found a violated
# property or a crash, whose input stays in build-fuzz/run/<target>/.
#   scripts/fuzz.sh [seconds]           default 60
#   KV_FUZZ_FORK=N scripts/fuzz.sh ...  N worker processes for each target
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh

seconds=${1:-60}
build=$root/build-fuzz
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_FUZZ=ON -DKV_BUILD_UI=OFF -DKV_BUILD_BENCH=OFF \
    -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target kv_fuzz

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0

run=$build/run
rm -rf "$run"
# The file targets write, sync and rename a file on every input: in memory
# when there is room for it.
if [[ -d /dev/shm && -w /dev/shm ]]; then
    TMPDIR=$(mktemp -d /dev/shm/kvfuzz.XXXXXX)
    export TMPDIR
    trap 'rm -rf "$TMPDIR"' EXIT
fi
names=()
pids=()
for src in tests/fuzz/fuzz_*.cpp; do
    name=$(basename "$src" .cpp)
    short=${name#fuzz_}
    dir=$run/$short
    mkdir -p "$dir/corpus"
    args=(-max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1
          -dict="tests/fuzz/$short.dict" -artifact_prefix="$dir/")
    if [[ -n "${KV_FUZZ_FORK:-}" ]]; then
        args+=(-fork="$KV_FUZZ_FORK")
    fi
    # New inputs go to the first folder; the committed seeds are only read.
    "$build/tests/fuzz/$name" "${args[@]}" "$dir/corpus" "tests/fuzz/corpus/$short" \
        >"$dir/log" 2>&1 &
    names+=("$short")
    pids+=($!)
done

status=0
for i in "${!pids[@]}"; do
    short=${names[$i]}
    log=$run/$short/log
    if wait "${pids[$i]}"; then
        # One process prints its final count; a fork run only its progress.
        execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' ||
                grep -o '^#[0-9]*' "$log" | tail -1 | tr -d '#')
        printf 'fuzz %-10s %12s executions in %s s, nothing found\n' "$short" "$execs" "$seconds"
    else
        status=1
        echo "fuzz $short: FAILED, input kept in $run/$short/"
        tail -n 40 "$log"
    fi
done
exit "$status"
