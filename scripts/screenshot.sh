#!/usr/bin/env bash
# Starts the program under a virtual X server and saves a picture of the screen.
#   scripts/screenshot.sh [options] [OUT.png] [SETTLE_SECONDS]
# OUT.png defaults to build/screenshot.png. The build tree is $KV_BUILD_DIR
# (default: build). Set KV_SCREEN to change the screen (default 1280x1024x24).
# Options:
#   --screen WxH   the screen's size (same as KV_SCREEN=WxHx24)
#   --wm           runs the window manager openbox, as a desktop would
#   --maximise     maximises the main window (implies --wm)
#   --editors N    opens N new editors (Ctrl+N)
#   --exact        opens "Точный расчёт" (Ctrl+E), after the editors
#   --check        opens "Проверка решения" (Ctrl+K), after "Точный расчёт"
#   --scale F      the program at scale F (QT_SCALE_FACTOR), as on a HiDPI screen
#   --tile         "Окна" > "Мозаикой" (implies --wm)
#   --cascade      "Окна" > "Каскадом" (implies --wm)
#   --help         opens the help window (F1)
#   --dark         a dark palette: Qt's qt6ct theme with its "darker" colours
#   --window       saves only the main window's inside (without the frame)
# The program runs with a settings folder of its own, so every picture shows
# a first run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${KV_BUILD_DIR:-build}
screen=${KV_SCREEN:-1280x1024x24}
wm=no maximise=no editors=0 exact=no check=no scale=1 arrange= help=no dark=no only=root
positional=()
while [[ $# -gt 0 ]]; do
    case $1 in
    --screen)
        screen=$2x24
        shift
        ;;
    --wm) wm=yes ;;
    --maximise) maximise=yes wm=yes ;;
    --editors)
        editors=$2
        shift
        ;;
    --exact) exact=yes ;;
    --check) check=yes ;;
    --scale)
        scale=$2
        shift
        ;;
    --tile) arrange=tile wm=yes ;;
    --cascade) arrange=cascade wm=yes ;;
    --help) help=yes ;;
    --dark) dark=yes ;;
    --window) only=window ;;
    -*)
        echo "screenshot: unknown option $1" >&2
        exit 2
        ;;
    *) positional+=("$1") ;;
    esac
    shift
done
out=$(realpath -m "${positional[0]:-$build/screenshot.png}")
settle=${positional[1]:-2}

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
mkdir -p "$work/config/qt6ct"
cat >"$work/config/qt6ct/qt6ct.conf" <<'CONF'
[Appearance]
color_scheme_path=/usr/share/qt6ct/colors/darker.conf
custom_palette=true
style=Fusion
CONF

cat >"$work/shot.sh" <<'SHOT'
#!/usr/bin/env bash
set -euo pipefail
program=$1 out=$2 settle=$3 conf=$4 wm=$5 maximise=$6 editors=$7 arrange=$8 help=$9 only=${10}
exact=${11} scale=${12} check=${13}
if [[ $wm == yes ]]; then
    openbox >/dev/null 2>&1 &
    sleep 1
fi
ALSA_CONFIG_PATH=$conf "$program" &
pid=$!
window=
for _ in $(seq 1 100); do
    window=$(xdotool search --onlyvisible --name '^KVILON$' 2>/dev/null | head -n 1 || true)
    if [[ -n $window ]]; then
        break
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
        break
    fi
    sleep 0.2
done
if [[ -z $window ]]; then
    echo "screenshot: the window \"KVILON\" never appeared; no picture taken" >&2
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    exit 1
fi
# The start-up chime plays before the window takes input.
sleep 1
if [[ $maximise == yes ]]; then
    wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
    sleep 1
fi
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
for _ in $(seq 1 "$editors"); do
    xdotool key --window "$window" ctrl+n
    sleep 0.3
done
if [[ $exact == yes ]]; then
    xdotool key --window "$window" ctrl+e
    sleep 0.5
fi
if [[ $check == yes ]]; then
    xdotool key --window "$window" ctrl+k
    sleep 0.5
fi
if [[ -n $arrange ]]; then
    # "Окна" is the fourth menu; the menu bar sits under the toolbar. Down
    # steps over the three fixed items to "Каскадом" (4) or "Мозаикой" (5).
    steps=5
    [[ $arrange == cascade ]] && steps=4
    xdotool mousemove --window "$window" "$(awk -v s="$scale" 'BEGIN { print int(208 * s) }')" \
        "$(awk -v s="$scale" 'BEGIN { print int(10 * s) }')" click 1
    sleep 0.5
    for _ in $(seq 1 "$steps"); do
        xdotool key Down
    done
    xdotool key Return
    sleep 0.5
fi
if [[ $help == yes ]]; then
    xdotool key --window "$window" F1
fi
sleep "$settle"
if [[ $only == window ]]; then
    import -window "$window" "$out"
else
    import -window root "$out"
fi
kill "$pid"
wait "$pid" 2>/dev/null || true
SHOT
chmod +x "$work/shot.sh"

theme=(env QT_SCALE_FACTOR="$scale")
if [[ $dark == yes ]]; then
    theme+=(QT_QPA_PLATFORMTHEME=qt6ct)
fi
XDG_CONFIG_HOME=$work/config "${theme[@]}" \
    xvfb-run --auto-servernum --server-args="-screen 0 $screen -dpi 96" \
    "$work/shot.sh" "$root/$build/ui/kvilon" "$out" "$settle" "$work/asound.conf" \
    "$wm" "$maximise" "$editors" "$arrange" "$help" "$only" "$exact" "$scale" "$check"
echo "screenshot: $out"
