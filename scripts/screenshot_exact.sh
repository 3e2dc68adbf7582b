#!/usr/bin/env bash
# Pictures of the window "Точный расчёт": beside the view of A with a 3 x 3
# example whose determinant wraps, and a 3 x 3 inverse step by step; taken by
# the window test test_exact on a virtual X server with a window manager
# (openbox) and ImageMagick's import.
#   scripts/screenshot_exact.sh [OUT_DIR]
# OUT_DIR defaults to $KV_BUILD_DIR/screens (KV_BUILD_DIR defaults to build);
# the two pictures are also copied to docs/exact.png and docs/steps.png.
# Beside them in OUT_DIR: the
# view of C with both warnings and the linear-system window with its mark.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${KV_BUILD_DIR:-build}
out=$(realpath -m "${1:-$build/screens}")

scripts/setup.sh --screenshot
scripts/build.sh "$build" -DCMAKE_BUILD_TYPE=Release
mkdir -p "$out"
rm -f "$out/exact.png" "$out/steps.png"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/shot.sh" <<'SHOT'
#!/usr/bin/env bash
set -euo pipefail
openbox &
wm=$!
sleep 1
status=0
"$@" || status=$?
kill "$wm" 2>/dev/null || true
wait "$wm" 2>/dev/null || true
exit "$status"
SHOT
chmod +x "$work/shot.sh"

# The real xcb platform, not offscreen: the picture is what X draws.
KV_SCREENSHOT_DIR=$out QT_QPA_PLATFORM=xcb \
    xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24 -dpi 96" \
    "$work/shot.sh" "$build/tests/ui_test_exact" wrappingExampleOnScreen wrapMarksOnScreen \
    inverseStepsOnScreen
cp "$out/exact.png" docs/exact.png
cp "$out/steps.png" docs/steps.png
echo "screenshots: docs/exact.png, docs/steps.png (and $out)"
