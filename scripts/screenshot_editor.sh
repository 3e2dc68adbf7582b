#!/usr/bin/env bash
# Pictures of the matrix editor, its inverse question and the linear-system
# window, taken by the window test test_screens on a virtual X server.
#   scripts/screenshot_editor.sh [OUT_DIR]
# OUT_DIR defaults to $KV_BUILD_DIR/screens (KV_BUILD_DIR defaults to build);
# the editor's picture is also copied to docs/editor.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${KV_BUILD_DIR:-build}
out=$(realpath -m "${1:-$build/screens}")

scripts/setup.sh --screenshot
scripts/build.sh "$build" -DCMAKE_BUILD_TYPE=Release
rm -rf "$out"
mkdir -p "$out"

# The real xcb platform, not offscreen: the pictures are what X draws. The
# start-up chime goes nowhere (the tests use a silent player).
KV_SCREENSHOT_DIR=$out QT_QPA_PLATFORM=xcb \
    xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24 -dpi 96" \
    "$build/tests/ui_test_screens"
cp "$out/editor.png" docs/editor.png
echo "screenshots: $out (editor also in docs/editor.png)"
ls "$out"
