#!/usr/bin/env bash
# Builds the Debian package: set-up, a Release build, then CPack. The package,
# kvilon_<version>_<architecture>.deb, is left in the build folder; install it
# with `apt install ./build/kvilon_2.0_amd64.deb`.
#   scripts/package.sh [BUILD_DIR]    (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
dir=${1:-build}

scripts/setup.sh
# A package is never a sanitizer build, whatever the folder held before.
scripts/build.sh "$dir" -DCMAKE_BUILD_TYPE=Release -DKV_SANITIZE=OFF
(cd "$dir" && cpack -G DEB)
ls "$dir"/kvilon_*.deb
