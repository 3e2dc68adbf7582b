#!/usr/bin/env bash
# Pictures of the window "Точный расчёт": beside the view of A with a 3 x 3
# example whose determinant wraps, a 3 x 3 inverse step by step, the
# eigenvalues of a 4 x 4 matrix beside their plane, the general solution of a
# system and an order-4 determinant expanded along a column; taken by the
# window test test_exact on a virtual X server with a window manager
# (openbox) and ImageMagick's import.
#   scripts/screenshot_exact.sh [OUT_DIR]
# OUT_DIR defaults to $KV_BUILD_DIR/screens (KV_BUILD_DIR defaults to build);
# the pictures are also copied to docs/ (exact, steps, eigen, general,
# laplace .png). Beside them in OUT_DIR: the view of C with both warnings and
# the linear-system window with its mark; in OUT_DIR/scale2 and OUT_DIR/dark
# the three pages of the new tasks once more at scale 2 and on a dark
# palette, to be looked at, not kept.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${KV_BUILD_DIR:-build}
out=$(realpath -m "${1:-$build/screens}")

scripts/setup.sh --screenshot
scripts/build.sh "$build" -DCMAKE_BUILD_TYPE=Release
mkdir -p "$out"
pages=(eigen general laplace)
rm -f "$out/exact.png" "$out/steps.png" "${pages[@]/%/.png}"
mkdir -p "$out/scale2" "$out/dark"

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
    inverseStepsOnScreen eigenvaluesOnScreen generalSolutionOnScreen laplaceOnScreen
KV_SCREENSHOT_DIR=$out/scale2 QT_SCALE_FACTOR=2 QT_QPA_PLATFORM=xcb \
    xvfb-run --auto-servernum --server-args="-screen 0 2560x2048x24 -dpi 96" \
    "$work/shot.sh" "$build/tests/ui_test_exact" eigenvaluesOnScreen generalSolutionOnScreen \
    laplaceOnScreen
KV_SCREENSHOT_DIR=$out/dark KV_SCREENSHOT_DARK=1 QT_QPA_PLATFORM=xcb \
    xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24 -dpi 96" \
    "$work/shot.sh" "$build/tests/ui_test_exact" eigenvaluesOnScreen generalSolutionOnScreen \
    laplaceOnScreen
for name in exact steps "${pages[@]}"; do
    cp "$out/$name.png" "docs/$name.png"
done
echo "screenshots: docs/{exact,steps,eigen,general,laplace}.png (and $out, $out/scale2, $out/dark)"
