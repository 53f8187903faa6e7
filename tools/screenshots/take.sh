#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the documentation's pictures under a virtual X display with a tray
# host (Xvfb and trayer), into docs/.
#   bash tools/screenshots/take.sh [build-dir]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build-shots}
tool=$build/tallyclock_screenshots
[ -x "$tool" ] || { echo "build $tool first (see CMakeLists.txt here)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "needs Xvfb (apt-get install xvfb)" >&2; exit 1; }
command -v trayer >/dev/null || { echo "needs trayer (apt-get install trayer)" >&2; exit 1; }

display=:$((90 + RANDOM % 400))
# The smallest screen the windows are made to fit: a 1080p laptop at 200 %.
Xvfb "$display" -screen 0 960x540x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
tray=""
cleanup() {
    [ -n "$tray" ] && kill "$tray" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
sleep 1
DISPLAY=$display trayer --edge top --align right --widthtype pixel --width 40 \
    --heighttype pixel --height 24 --SetDockType false --transparent false --tint 0xd0d0d0 \
    >/dev/null 2>&1 &
tray=$!
sleep 1
mkdir -p "$root/docs"
DISPLAY=$display QT_QPA_PLATFORM=xcb LANG=C.UTF-8 "$tool" "$root/docs"
DISPLAY=$display QT_QPA_PLATFORM=xcb LANG=C.UTF-8 TALLYCLOCK_LANG=en "$tool" "$root/docs"
# The desktop's fonts at 1.25 times their size.
DISPLAY=$display QT_QPA_PLATFORM=xcb LANG=C.UTF-8 TALLYCLOCK_LANG=en QT_FONT_DPI=120 \
    "$tool" "$root/docs" -125
