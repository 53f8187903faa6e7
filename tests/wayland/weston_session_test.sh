#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program in a Wayland session: a headless Weston as the compositor
# and an Xvfb display standing in for its XWayland.
#   weston_session_test.sh PROGRAM LIMITS_TEST
# Exits 77 (skipped) where Weston or Xvfb cannot start.
set -uo pipefail

program=$1
limits_test=$2
name=$(basename "$program")
command -v weston >/dev/null && command -v Xvfb >/dev/null && command -v xdotool >/dev/null \
  || { echo "SKIP: weston, Xvfb or xdotool missing"; exit 77; }

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A home of its own, and no session bus: nothing of the user's is touched.
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config HOME=$work
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=tallyclock-test
weston --backend=headless-backend.so --socket=$socket --idle-time=0 >"$work/weston.log" 2>&1 &
pids+=($!)
Xvfb -displayfd 3 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do
  [ -S "$XDG_RUNTIME_DIR/$socket" ] && [ -s "$work/display" ] && break
  sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || { echo "SKIP: Weston did not start"; cat "$work/weston.log"; exit 77; }
[ -s "$work/display" ] || { echo "SKIP: Xvfb did not start"; exit 77; }
xdisplay=:$(cat "$work/display")

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Unset first, so a case adds back only what it names.
session=(env -u QT_QPA_PLATFORM -u DISPLAY XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=$socket)

# start NAME ENV...: starts the program with the environment, stderr to NAME.err.
start() {
  local name=$1; shift
  "$@" "$program" 2>"$work/$name.err" &
  started=$!
}
# stop PID NAME: the program must still run, and end cleanly on SIGTERM.
stop() {
  local pid=$1 name=$2
  kill -0 "$pid" 2>/dev/null || { fail "$name: the program ended early"; cat "$work/$name.err"; return; }
  kill -TERM "$pid"
  wait "$pid" || { fail "$name: exit status $? after SIGTERM"; cat "$work/$name.err"; }
  if grep -E 'ALSA lib|does not support|QStandardPaths' "$work/$name.err"; then
    fail "$name: library noise on standard error"
  fi
}
window_on_x() { DISPLAY=$xdisplay xdotool search --classname "$name" 2>/dev/null | head -1; }

# Native Wayland: no X display, so the program runs as a Wayland client,
# quietly although its profile asks for translucent windows.
mkdir -p "$XDG_CONFIG_HOME/tallyclock"
printf '[Default]\nAlpha=200100\n' >"$XDG_CONFIG_HOME/tallyclock/tallyclock.ini"
start native "${session[@]}"
sleep 3
stop "$started" native

# A Wayland session with XWayland: the program chooses X11, so its window is
# on the X display, with a window class that matches the desktop entry.
start xwayland "${session[@]}" DISPLAY="$xdisplay"
window=
for _ in $(seq 50); do window=$(window_on_x); [ -n "$window" ] && break; sleep 0.1; done
if [ -z "$window" ]; then
  fail "xwayland: no window on the X display"
else
  class=$(DISPLAY=$xdisplay xprop -id "$window" WM_CLASS)
  [ "$class" = "WM_CLASS(STRING) = \"$name\", \"$name\"" ] || fail "xwayland: $class"
fi
stop "$started" xwayland

# An X display that does not answer leaves the program on native Wayland.
start deadx "${session[@]}" DISPLAY=:9999
sleep 3
stop "$started" deadx

# The user's own choice is honoured: Wayland although XWayland is there.
start chosen "${session[@]}" DISPLAY="$xdisplay" QT_QPA_PLATFORM=wayland
sleep 3
[ -z "$(window_on_x)" ] || fail "chosen: the program went to X11 against QT_QPA_PLATFORM"
stop "$started" chosen

# On native Wayland the options that cannot work say so.
"${session[@]}" QT_QPA_PLATFORM=wayland TALLYCLOCK_EXPECT_LIMITS=1 "$limits_test" \
  || fail "placement limits under Wayland"

[ "$failures" -eq 0 ] && echo "PASS" && exit 0
cat "$work/weston.log"
exit 1
