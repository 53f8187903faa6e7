#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the build tree, unpacks it into a temporary
# root and checks its name, its Depends, its files, and that the unpacked
# program opens its own manual from the help menu.
#   package_test.sh BUILD_DIR PACKAGE VERSION PROGRAM_NAME APP_ID
set -uo pipefail

build=$1 package=$2 version=$3 program=$4 app_id=$5
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
deb=$work/out/${package}_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { ls "$work/out"; echo "FAIL: no $deb"; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# From dpkg-shlibdeps, with versions, and the run-time pieces no linker sees.
for needed in 'libqt6widgets6 (>=' 'libgstreamer1.0-0 (>=' 'libespeak-ng1 (>=' 'libc6 (>=' \
  libqt6svg6 gstreamer1.0-plugins-good sound-theme-freedesktop fonts-ipafont-gothic; do
  [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed"
done

root=$work/root
dpkg -x "$deb" "$root"
for file in \
  "usr/bin/$program" \
  "usr/share/applications/$app_id.desktop" \
  "usr/share/metainfo/$app_id.metainfo.xml" \
  "usr/share/icons/hicolor/scalable/apps/$app_id.svg" \
  usr/share/tallyclock/help/index.html \
  usr/share/tallyclock/help/manual.css \
  "usr/share/doc/$package/copyright"; do
  [ -s "$root/$file" ] || fail "missing /$file"
done
[ -x "$root/usr/bin/$program" ] || fail "/usr/bin/$program is not executable"
# The modules opened on first use are packaged, and what they link is depended on.
[ -n "$(find "$root/usr/lib" -path '*/tallyclock/tallyclock-speechd.so' 2>/dev/null)" ] \
  || fail "the speech-dispatcher module is not in the package"
[[ "$depends" == *'libspeechd2 (>='* ]] || fail "Depends lacks libspeechd2"
[ -n "$(find "$root/usr/lib" -path '*/tallyclock/tallyclock-gstreamer.so' 2>/dev/null)" ] \
  || fail "the sound module is not in the package"
[ -n "$(find "$root/usr/lib" -path '*/tallyclock/tallyclock-espeak.so' 2>/dev/null)" ] \
  || fail "the espeak-ng module is not in the package"
[ -n "$(find "$root/usr/lib" -path '*/tallyclock/tallyclock-command.so' 2>/dev/null)" ] \
  || fail "the command's module is not in the package"
# The unpacked command answers from the module beside its libraries.
[[ "$(env -u TALLYCLOCK_MODULE_DIR "$root/usr/bin/$program" --version 2>&1)" == Tallyclock* ]] \
  || fail "the unpacked command does not answer --version"
outside=$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$outside" ] || fail "files outside /usr: $outside"

# The unpacked program's help menu opens the unpacked manual. The desktop's
# opener is replaced by one that writes down what it was given.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  mkdir -p "$work/bin" "$work/config" "$work/runtime"
  chmod 700 "$work/runtime"
  printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s/opened"\n' "$work" >"$work/bin/xdg-open"
  chmod +x "$work/bin/xdg-open"
  Xvfb -displayfd 3 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=:$(cat "$work/display")
  env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY PATH="$work/bin:$PATH" XDG_CONFIG_HOME="$work/config" \
    XDG_RUNTIME_DIR="$work/runtime" HOME="$work" DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" \
    "$root/usr/bin/$program" 2>"$work/program.err" &
  pids+=($!)
  window=
  for _ in $(seq 50); do
    window=$(xdotool search --classname "$program" 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  if [ -z "$window" ]; then
    fail "the unpacked program shows no window"
    cat "$work/program.err"
  else
    xdotool windowfocus --sync "$window"
    xdotool key alt+o
    sleep 0.5
    xdotool key h
    for _ in $(seq 50); do [ -s "$work/opened" ] && break; sleep 0.1; done
    expected="file://$root/usr/share/tallyclock/help/index.html"
    opened=$(cat "$work/opened" 2>/dev/null)
    [ "$opened" = "$expected" ] || fail "help opened '$opened', not $expected"
  fi
else
  echo "Xvfb or xdotool missing: the help menu of the unpacked program is not tried"
fi

[ "$failures" -eq 0 ] && echo PASS && exit 0
exit 1
