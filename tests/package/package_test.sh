#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Unpacks the Debian package into a private root (dpkg -x) and checks its
# fields and files, that no installed file names a folder the package was
# built in, and that the unpacked programs run from there: --version, the
# window under Xvfb on a private session bus, --status of that instance, and
# the help menu opening the unpacked manual.
#   package_test.sh DEB APP_ID BUILD_PATH...
set -uo pipefail

deb=$1 app_id=$2
shift 2
build_paths=("$@")
package=$(dpkg-deb -f "$deb" Package)
program=$package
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

depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Depends: $depends"
echo "Recommends: $recommends"
echo "Suggests: $(dpkg-deb -f "$deb" Suggests)"
# From dpkg-shlibdeps, with versions, and the run-time pieces no linker sees.
for needed in 'libqt6widgets6 (>=' 'libgstreamer1.0-0 (>=' 'libc6 (>=' \
  libqt6svg6 gstreamer1.0-plugins-base sound-theme-freedesktop 'fonts-ipafont-gothic | fonts-japanese-gothic'; do
  [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed"
done
# The speech back ends are modules the program does without: their libraries
# are not depended on.
for optional in libespeak-ng1 libkakasi2 libspeechd2 espeak-ng-data gstreamer1.0-plugins-good; do
  [[ "$depends" != *"$optional"* ]] || fail "Depends names $optional"
done
for wanted in 'libespeak-ng1 (>=' 'libkakasi2 (>=' espeak-ng-data gstreamer1.0-plugins-good; do
  [[ "$recommends" == *"$wanted"* ]] || fail "Recommends lacks $wanted"
done

root=$work/root
dpkg -x "$deb" "$root"
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
modules=usr/lib/$multiarch/tallyclock
for file in \
  "usr/bin/$program" \
  "usr/libexec/tallyclock/$program-gui" \
  "$modules/tallyclock-command.so" \
  "$modules/tallyclock-gstreamer.so" \
  "$modules/tallyclock-espeak.so" \
  "$modules/tallyclock-speechd.so" \
  "$modules/tallyclock-kakasi.so" \
  "usr/share/applications/$app_id.desktop" \
  "usr/share/metainfo/$app_id.metainfo.xml" \
  "usr/share/icons/hicolor/scalable/apps/$app_id.svg" \
  usr/share/tallyclock/help/index.html \
  usr/share/tallyclock/help/manual.css \
  "usr/share/doc/$package/copyright" \
  "usr/share/doc/$package/changelog.gz" \
  "usr/share/man/man1/$program.1.gz" \
  "usr/share/man/ja/man1/$program.1.gz" \
  "usr/share/bash-completion/completions/$program" \
  "usr/share/zsh/vendor-completions/_$program" \
  "usr/share/fish/vendor_completions.d/$program.fish"; do
  [ -s "$root/$file" ] || fail "missing /$file"
done
[ -x "$root/usr/bin/$program" ] || fail "/usr/bin/$program is not executable"
# The window program is started by the command only: not on the PATH.
[ ! -e "$root/usr/bin/$program-gui" ] || fail "/usr/bin/$program-gui is on the PATH"
# The installed man pages render without a warning.
for page in "usr/share/man/man1/$program.1.gz" "usr/share/man/ja/man1/$program.1.gz"; do
  warnings=$(MANWIDTH=80 LANG=C.UTF-8 man --warnings -l "$root/$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "/$page: $warnings"
done
outside=$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$outside" ] || fail "files outside /usr: $outside"

# No installed file names a folder of the build: no module or data folder
# of the build machine is looked at by an installed program. The debug
# symbols beside the package, where built, name none either.
searched=("$root")
dbgsym=$(dirname "$deb")/${package}-dbgsym_$(basename "$deb" | cut -d_ -f2-)
if [ -f "$dbgsym" ]; then
  dpkg -x "$dbgsym" "$work/dbgsym"
  searched+=("$work/dbgsym")
fi
for path in "${build_paths[@]}"; do
  found=$(grep -rlF -- "$path" "${searched[@]}")
  [ -z "$found" ] || fail "files naming $path: $found"
done

# The unpacked command answers from the module found relative to itself.
run() { env -u TALLYCLOCK_MODULE_DIR "$@"; }
version=$(LD_DEBUG=files run "$root/usr/bin/$program" --version 2>"$work/loaded")
[[ "$version" == Tallyclock* ]] || fail "the unpacked command answers --version with '$version'"
grep -qF "$root/$modules/tallyclock-command.so" "$work/loaded" \
  || fail "the unpacked command did not open its module from the unpacked root"

if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null \
  || ! command -v dbus-daemon >/dev/null; then
  echo "Xvfb, xdotool or dbus-daemon missing: the unpacked window program is not tried"
  [ "$failures" -eq 0 ] && echo PASS && exit 0
  exit 1
fi

# The unpacked program on a virtual display and a private session bus. The
# desktop's opener is replaced by one that writes down what it was given.
mkdir -p "$work/bin" "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s/opened"\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
Xvfb -displayfd 3 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/bus" \
  --print-address=4 4>"$work/bus-address" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && [ -s "$work/bus-address" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/bus
session=(env -u TALLYCLOCK_MODULE_DIR -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY PATH="$work/bin:$PATH"
  XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" HOME="$work")
"${session[@]}" "$root/usr/bin/$program" --start 1 2>"$work/program.err" &
pids+=($!)
window=
for _ in $(seq 100); do
  window=$(xdotool search --classname "$program" 2>/dev/null | head -1)
  [ -n "$window" ] && break
  sleep 0.1
done
if [ -z "$window" ]; then
  fail "the unpacked program shows no window"
  cat "$work/program.err"
else
  # The running instance, asked by the unpacked command.
  status=$("${session[@]}" "$root/usr/bin/$program" --status)
  echo "--status:"
  echo "$status"
  [ "$(printf '%s\n' "$status" | wc -l)" -eq 3 ] || fail "--status gave not three rows"
  [[ "$(printf '%s\n' "$status" | head -1)" == 1$'\t'* ]] || fail "--status does not begin with row 1"

  xdotool windowfocus --sync "$window"
  xdotool key alt+o
  sleep 0.5
  xdotool key h
  for _ in $(seq 50); do [ -s "$work/opened" ] && break; sleep 0.1; done
  expected="file://$root/usr/share/tallyclock/help/index.html"
  opened=$(cat "$work/opened" 2>/dev/null)
  [ "$opened" = "$expected" ] || fail "help opened '$opened', not $expected"
  "${session[@]}" "$root/usr/bin/$program" --quit || fail "--quit failed"
fi

[ "$failures" -eq 0 ] && echo PASS && exit 0
exit 1
