#!/usr/bin/env bash
# ThreadSanitizer over the tests whose work crosses threads: the programs of
# KV_THREAD_CHECKED in tests/CMakeLists.txt (label "threads"), built alone
# with -fsanitize=thread in DIR (default build-tsan). Fails when a test fails
# or when a report has a frame of our code (scripts/tsan_reports.py); reports
# inside Qt and the system libraries are ignored by scripts/tsan.supp.
#   scripts/tsan.sh [DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
dir=${1:-build-tsan}
jobs=${KV_JOBS:-$(nproc)}

generator=(-G Ninja)
if [[ -f "$dir/CMakeCache.txt" ]]; then
    generator=()
fi
# -O1 keeps the exact layer's order-100 tests within minutes; -g gives the
# reports their lines.
cmake -S "$root" -B "$dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug -DKV_TSAN=ON \
    -DKV_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" >/dev/null
cmake --build "$dir" --target thread_tests --parallel "$jobs"

logs=$dir/tsan-logs
rm -rf "$logs"
mkdir -p "$logs"
# Reports go to files, one per process, and leave the exit code alone: which
# of them count is decided below, over all of them.
export TSAN_OPTIONS="suppressions=$root/scripts/tsan.supp log_path=$root/$logs/report \
exitcode=0 halt_on_error=0 history_size=4 second_deadlock_stack=1"
status=0
ctest --test-dir "$dir" -L threads --output-on-failure --parallel "$jobs" || status=$?
python3 "$root/scripts/tsan_reports.py" "$root" "$logs" || status=1
exit "$status"
