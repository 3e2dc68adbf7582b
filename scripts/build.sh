#!/usr/bin/env bash
# Configures and builds one build tree.
#   scripts/build.sh DIR [cmake options...]
# A new tree is configured for Ninja; an existing one keeps the generator it
# was made with (CMake refuses to switch generators in a tree). KV_JOBS sets
# the parallel jobs (default: every core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

usage() {
    echo "usage: scripts/build.sh DIR [cmake options...]" >&2
    echo "  $1" >&2
    exit 2
}
[[ $# -ge 1 ]] || usage "the build folder is missing"
dir=$1
shift
[[ -n "$dir" && "$dir" != -* ]] || usage "the first argument must be the build folder, not '$dir'"
for arg in "$@"; do
    [[ "$arg" == -* ]] || usage "'$arg' is not a cmake option (they begin with '-')"
done
if [[ -e "$dir" && ! -d "$dir" ]]; then
    usage "'$dir' exists and is not a folder"
fi

generator=(-G Ninja)
if [[ -f "$dir/CMakeCache.txt" ]]; then
    existing=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$dir/CMakeCache.txt")
    if [[ -n "$existing" && "$existing" != "Ninja" ]]; then
        echo "build: $dir was configured for '$existing'; building it with that" >&2
        generator=()
    fi
fi

cmake -S "$root" -B "$dir" "${generator[@]}" "$@" >/dev/null
cmake --build "$dir" --parallel "${KV_JOBS:-$(nproc)}"
