#!/usr/bin/env bash
# The real program end to end: the build's kvilon under a virtual X server
# with its own session bus (the accessibility bus is started on demand), driven
# by the keyboard through xdotool and read through the accessibility tree.
#   tests/e2e/run_e2e.sh PATH/TO/kvilon
# Exit 77 (a skip for CTest) when a tool it needs is missing, saying which.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=${1:?usage: run_e2e.sh PATH/TO/kvilon}

skip() {
    echo "e2e: skipped: $1 (scripts/setup.sh installs it)"
    exit 77
}
command -v xvfb-run >/dev/null || skip "xvfb-run is missing (package xvfb)"
command -v xauth >/dev/null || skip "xauth is missing (package xauth)"
command -v xdotool >/dev/null || skip "xdotool is missing (package xdotool)"
command -v dbus-run-session >/dev/null || skip "dbus-run-session is missing (package dbus)"
[[ -x /usr/libexec/at-spi-bus-launcher ]] || skip "the accessibility bus is missing (package at-spi2-core)"
# Debian's own Python: python3-pyatspi installs there, whatever python3 is first on PATH.
python=/usr/bin/python3
[[ -x $python ]] || skip "/usr/bin/python3 is missing (package python3)"
$python -c 'import pyatspi' 2>/dev/null || skip "pyatspi is missing (package python3-pyatspi)"

# A clean home and runtime folder: no settings or sockets of the user's session.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime"
export HOME=$scratch XDG_RUNTIME_DIR=$scratch/runtime
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
# In a sanitizer build: libxkbcommon-x11 hands strndup a string that is not
# NUL-terminated within its bound, which strndup allows and the strict string
# check reports; the rest of the sanitizer options stay as the caller set them.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS WAYLAND_DISPLAY

# The search for a free display starts at a random number, so that runs started
# at the same moment do not race for the same one.
exec xvfb-run -a -n $((99 + RANDOM % 400)) -s "-screen 0 1280x1024x24 -nolisten tcp" \
    dbus-run-session -- "$python" "$here/e2e_kvilon.py" "$program"
