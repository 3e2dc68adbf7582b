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
    liblapacke-dev   # double eigenvalues that seed them (LAPACK's C interface)
    libasound2-dev
    clang-14 libclang-rt-14-dev # the fuzz targets
    clang-format # scripts/test.sh checks the layout of every source
    util-linux # setpriv: the file tests' permission cases run as nobody under root
    fonts-liberation fonts-dejavu-core fonts-comic-neue
    desktop-file-utils appstream shared-mime-info libxml2-utils dpkg-dev
    # the package test: lintian, hardening-check, the manual pages read by
    # man and groff, the Russian locale they are read under
    lintian devscripts groff man-db locales
    poppler-utils # pdftotext reads back the exported reports
    # the end-to-end test: a virtual X server, keys through xdotool, the
    # accessibility bus and its Python bindings
    xvfb xauth xdotool dbus at-spi2-core python3 python3-pyatspi
    texlive-latex-base # pdflatex: the LaTeX copy forms are compiled by a test,
    texlive-lang-cyrillic cm-super-minimal # with the Russian words in Type 1 fonts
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
# The program speaks Russian; the tests read its manual page under ru_RU.UTF-8.
locale=ru_RU.UTF-8
has_locale() {
    locale -a 2>/dev/null | grep -qix 'ru_RU.utf-\?8'
}
if [[ ${#missing[@]} -eq 0 ]] && has_locale; then
    exit 0
fi

if [[ $(id -u) -eq 0 ]]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    as_root=(sudo)
else
    echo "setup: these are missing and I cannot install them without root:" >&2
    [[ ${#missing[@]} -eq 0 ]] ||
        echo "    sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    has_locale || echo "    the locale $locale: sudo dpkg-reconfigure locales" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if [[ ${#missing[@]} -gt 0 ]]; then
    echo "setup: installing ${missing[*]}"
    "${as_root[@]}" apt-get update -q
    "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
if ! has_locale; then
    echo "setup: generating the locale $locale"
    # Through /etc/locale.gen, so that the locale outlives an upgrade of locales.
    "${as_root[@]}" sed -i "s/^# *\($locale UTF-8\)/\1/" /etc/locale.gen
    grep -qx "$locale UTF-8" /etc/locale.gen ||
        echo "$locale UTF-8" | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
    "${as_root[@]}" locale-gen
fi
