#!/usr/bin/env bash
# Builds the Release tree and runs every benchmark with five repetitions,
# printing the aggregates (median among them), then the stop probe.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh
scripts/build.sh build -DCMAKE_BUILD_TYPE=Release
for b in build/bench/bench_*; do
    [[ -x "$b" ]] || continue
    echo "== $(basename "$b")"
    "$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
done
# How fast left work stops, and what it leaves: one process per case.
echo "== probe_stop"
build/bench/probe_stop
