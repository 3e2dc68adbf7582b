#!/usr/bin/env bash
# Set-up, a Release build, then the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh
scripts/build.sh build -DCMAKE_BUILD_TYPE=Release
if [[ ! -x build/ui/kvilon ]]; then
    echo "run: the program kvilon is not built yet" >&2
    exit 1
fi
exec build/ui/kvilon "$@"
