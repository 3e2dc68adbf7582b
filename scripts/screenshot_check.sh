#!/usr/bin/env bash
# Pictures of the window "Проверка решения", its three tabs on a 3 x 3
# example: row operations on (A | E) with the hint, the same trace checked as
# a chain with one slip added, and a kernel basis with a dependent vector;
# taken by the window test test_check on a virtual X server with a window
# manager (openbox) and ImageMagick's import, at 1920 x 1080, at scale 2 and
# on a dark palette.
#   scripts/screenshot_check.sh [OUT_DIR]
# OUT_DIR defaults to $KV_BUILD_DIR/screens/check (KV_BUILD_DIR defaults to
# build): check-hand.png, check-chain.png, check-answer.png there and in its
# folders scale2/ and dark/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${KV_BUILD_DIR:-build}
out=$(realpath -m "${1:-$build/screens/check}")

scripts/setup.sh --screenshot
scripts/build.sh "$build" -DCMAKE_BUILD_TYPE=Release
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
shoot() {
    local dir=$1 screen=$2
    shift 2
    env KV_SCREENSHOT_DIR="$dir" QT_QPA_PLATFORM=xcb "$@" \
        xvfb-run --auto-servernum --server-args="-screen 0 ${screen}x24 -dpi 96" \
        "$work/shot.sh" "$build/tests/ui_test_check" tabsOnScreen
}
shoot "$out" 1920x1080
shoot "$out/scale2" 3840x2160 QT_SCALE_FACTOR=2
shoot "$out/dark" 1920x1080 KV_SCREENSHOT_DARK=1
echo "screenshots: $out/check-{hand,chain,answer}.png (and scale2/, dark/)"
