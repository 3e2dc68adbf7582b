#!/usr/bin/env bash
# Builds the Debian package: set-up, a Release build of the program alone with
# Debian's hardened flags, then CPack. The package,
# kvilon_<version>_<architecture>.deb, is left in the build folder; install it
# with `apt install ./build-package/kvilon_2.0_amd64.deb`.
#   scripts/package.sh [BUILD_DIR]    (default: build-package)
# The folder is a package build and nothing else: the normal Release build
# (build/) keeps its own flags.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
dir=${1:-build-package}

scripts/setup.sh
# The flags a Debian package is built with, every hardening feature on:
# -fstack-protector-strong, -D_FORTIFY_SOURCE=2, -Wl,-z,relro -Wl,-z,now (PIE
# is the compiler's default). dpkg-buildflags maps this folder to "." in the
# debug paths, so run from the root. Release still adds -O3 -DNDEBUG after
# them, the optimisation the benchmarks measure.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
# A package is never a sanitizer build, whatever the folder held before.
scripts/build.sh "$dir" -DCMAKE_BUILD_TYPE=Release -DKV_SANITIZE=OFF -DBUILD_TESTING=OFF \
    -DKV_BUILD_BENCH=OFF "-DCMAKE_CXX_FLAGS=$cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" \
    "-DCMAKE_SHARED_LINKER_FLAGS=$ldflags"
(cd "$dir" && cpack -G DEB)
ls "$dir"/kvilon_*.deb
