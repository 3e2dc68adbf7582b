#!/usr/bin/env bash
# Installs what the project needs from Debian's packages, only what is missing.
#   scripts/setup.sh              build and test dependencies
#   scripts/setup.sh --screenshot also Xvfb, ImageMagick, the window manager openbox and
#                                 the tools that drive it for scripts/screenshot.sh
#   scripts/setup.sh --art        also what scripts/make_art.py runs (rsvg-convert, ImageMagick)
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev libboost-dev libflint-dev
    libflint-arb-dev # certified roots of the characteristic polynomial
    libasound2-dev
    clang-14 libclang-rt-14-dev # the fuzz targets
    util-linux # setpriv: the file tests' permission cases run as nobody under root
    fonts-liberation fonts-dejavu-core fonts-comic-neue
    desktop-file-utils appstream shared-mime-info libxml2-utils dpkg-dev
    # the end-to-end test: a virtual X server, keys through xdotool, the
    # accessibility bus and its Python bindings
    xvfb xauth xdotool dbus at-spi2-core python3 python3-pyatspi
)
for option in "$@"; do
    case $option in
    --screenshot) packages+=(xvfb xauth imagemagick x11-utils openbox xdotool wmctrl qt6ct) ;;
    --art) packages+=(python3 librsvg2-bin imagemagick) ;;
    *)
        echo "setup: unknown option $option" >&2
        exit 2
        ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "installed" ]] || missing+=("$p")
done
if [[ ${#missing[@]} -eq 0 ]]; then
    exit 0
fi

echo "setup: installing ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    as_root=(sudo)
else
    echo "setup: these packages are missing and I cannot install them without root:" >&2
    echo "    sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
