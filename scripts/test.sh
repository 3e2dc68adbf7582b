#!/usr/bin/env bash
# Set-up and the format check (clang-format, on every tracked source), then
# the whole test suite twice: a normal build and a build under
# AddressSanitizer and UndefinedBehaviorSanitizer; the tests whose work crosses
# threads under ThreadSanitizer; then each fuzz target for 10 s. Non-zero on
# any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh

jobs=$(nproc)

echo "== clang-format"
# Every tracked source as .clang-format lays it out; the differences are
# listed and fail the run.
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

echo "== normal build"
scripts/build.sh build -DCMAKE_BUILD_TYPE=Release
ctest --test-dir build --output-on-failure --parallel "$jobs"

echo "== sanitizer build"
scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DKV_SANITIZE=ON -DKV_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS_DEBUG="-g -O1"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0
ctest --test-dir build-asan --output-on-failure --parallel "$jobs"

echo "== ThreadSanitizer build"
scripts/tsan.sh build-tsan

echo "== fuzz targets, 10 s each from their seeds"
scripts/fuzz.sh 10
