#!/usr/bin/env bash
# Starts the program under a virtual X server and saves a picture of the screen.
#   scripts/screenshot.sh [OUT.png] [SETTLE_SECONDS]
# OUT.png defaults to build/screenshot.png. The build tree is $KV_BUILD_DIR
# (default: build). Set KV_SCREEN to change the screen (default 1280x1024x24).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${KV_BUILD_DIR:-build}
out=$(realpath -m "${1:-$build/screenshot.png}")
settle=${2:-2}
screen=${KV_SCREEN:-1280x1024x24}

scripts/setup.sh --screenshot
scripts/build.sh "$build" -DCMAKE_BUILD_TYPE=Release
mkdir -p "$(dirname "$out")"

# The start-up chime goes to ALSA's null device: the picture does not wait
# for it, and a machine without a sound card is served the same way.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/asound.conf" <<'CONF'
pcm.!default { type null }
ctl.!default { type hw card 0 }
CONF

cat >"$work/shot.sh" <<'SHOT'
#!/usr/bin/env bash
set -euo pipefail
program=$1 out=$2 settle=$3 conf=$4
ALSA_CONFIG_PATH=$conf "$program" &
pid=$!
shown=no
for _ in $(seq 1 100); do
    if xwininfo -root -tree 2>/dev/null | grep -q '"KVILON"'; then
        shown=yes
        break
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
        break
    fi
    sleep 0.2
done
if [[ $shown != yes ]]; then
    echo "screenshot: the window \"KVILON\" never appeared; no picture taken" >&2
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    exit 1
fi
sleep "$settle"
import -window root "$out"
kill "$pid"
wait "$pid" 2>/dev/null || true
SHOT
chmod +x "$work/shot.sh"

xvfb-run --auto-servernum --server-args="-screen 0 $screen -dpi 96" \
    "$work/shot.sh" "$root/$build/ui/kvilon" "$out" "$settle" "$work/asound.conf"
echo "screenshot: $out"
