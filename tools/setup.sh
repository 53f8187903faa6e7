#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One entry point for a fresh Debian 12 machine: installs the Debian packages
# that are missing, configures and builds, then starts the program (run) or
# runs every test (test).
#   bash tools/setup.sh run     install, build, start Tallyclock
#   bash tools/setup.sh test    install, check the C++ formatting and that every text has
#                               its English, build with warnings as errors, run all tests,
#                               also in the sanitizer build and in a build of the Qt-free
#                               part alone, then run each fuzzer for 30 s; build the Debian
#                               packages twice (from two folders) and try the unpacked one
#   bash tools/setup.sh build   install and build only
#   bash tools/setup.sh package install, build the Debian source and binary packages
#                               (debian/, dpkg-buildpackage) and check them with lintian
set -euo pipefail

mode=${1:-run}
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TALLYCLOCK_BUILD_DIR:-$top/build}
build_asan=${TALLYCLOCK_ASAN_BUILD_DIR:-$top/build-asan}
build_qt_free=${TALLYCLOCK_QT_FREE_BUILD_DIR:-$top/build-qt-free}
jobs=${TALLYCLOCK_JOBS:-$(nproc 2>/dev/null || echo 2)}

packages=(
  # toolchain and test frameworks
  g++ cmake ninja-build pkg-config git clang-format
  # the fuzzers: clang and its libFuzzer and sanitizer runtimes
  clang libclang-rt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # user interface
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-translations-l10n
  # fontconfig, started by the window program before Qt needs it
  libfontconfig-dev
  # the X events of the tray icon's clicks while a dialog is modal
  libxcb1-dev
  # translations: lupdate and lrelease, and their CMake functions
  qt6-l10n-tools qt6-tools-dev
  # window and tray icons drawn from the SVGs at build time
  librsvg2-bin
  # accessibility tests switch Qt's reader support on as a reader would
  qt6-base-private-dev
  fonts-ipafont-gothic xvfb xauth xdg-utils
  # Wayland: the platform plugin, and a headless compositor and X tools for the session tests
  qt6-wayland weston xdotool x11-utils
  # real-session tests: window manager, XEmbed tray
  openbox trayer python3
  # metadata validators, and the Debian package's tools
  appstream desktop-file-utils dpkg-dev file debhelper lintian
  # the manual pages, written in scdoc, and man to check them; the shells whose
  # completions are checked
  scdoc man-db groff-base zsh fish
  # D-Bus: the daemon that tests start as their private session and system buses
  dbus-daemon
  # GNU time: peak memory of the command line in its benchmark
  time
  # sound
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-pulseaudio sound-theme-freedesktop
  # speech
  libespeak-ng-dev espeak-ng-data libspeechd-dev speech-dispatcher speech-dispatcher-espeak-ng
  libkakasi2-dev kakasi-dic
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Extra arguments go to the configure step.
configure_and_build() {
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build "$build" -j "$jobs"
}

# The libraries and tests that need no Qt, alone: settings/ and engine/ stay
# free of it.
build_qt_free() {
  cmake -S "$top" -B "$build_qt_free" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTALLYCLOCK_QT_FREE_ONLY=ON -DTALLYCLOCK_BUILD_BENCH=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
  cmake --build "$build_qt_free" -j "$jobs"
}

build_sanitized() {
  # The whole program and its tests under AddressSanitizer + UBSan.
  cmake -S "$top" -B "$build_asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DTALLYCLOCK_SANITIZE=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
  cmake --build "$build_asan" -j "$jobs"
}

# Tracked C++ files only: clang-format would mangle CMake and shell files.
check_format() {
  local files
  mapfile -t files < <(git -C "$top" ls-files '*.cpp' '*.h')
  [ ${#files[@]} -eq 0 ] && return 0
  (cd "$top" && clang-format --dry-run --Werror "${files[@]}")
}

# The Debian packages, built by dpkg-buildpackage from a copy of the tracked
# files as they are in the working tree (so uncommitted changes are in, and
# no build folder is), in FOLDER/tallyclock-VERSION. Extra arguments go to
# dpkg-buildpackage. Prints the binary package's path.
build_debian_package() {
  local folder=$1
  shift
  local version tree
  version=$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)
  tree=$folder/tallyclock-$version
  rm -rf "$folder"
  mkdir -p "$tree"
  (cd "$top" && git ls-files -z --cached --others --exclude-standard) \
    | while IFS= read -r -d '' file; do [ -e "$top/$file" ] && printf '%s\0' "$file"; done \
    | tar -C "$top" --null -T - -cf - | tar -C "$tree" -xf -
  (cd "$tree" && dpkg-buildpackage -us -uc -j"$jobs" "$@") >"$folder/build.log" 2>&1 \
    || { tail -50 "$folder/build.log" >&2; echo "dpkg-buildpackage failed: $folder/build.log" >&2; return 1; }
  ls "$folder"/tallyclock_"$version"_*.deb
}

# Every tag lintian finds is shown; an error or a warning fails (an override
# in debian/ needs its reason beside it).
check_with_lintian() {
  lintian --pedantic --display-info --display-experimental --fail-on error,warning "$@" >&2
}

make_package() {
  local deb
  deb=$(build_debian_package "$build/package/source")
  check_with_lintian "$build"/package/source/tallyclock_*.changes
  echo "$deb"
}

install_missing
case "$mode" in
  build)
    configure_and_build
    ;;
  run)
    configure_and_build
    name=$(sed -n 's/^TALLYCLOCK_BINARY_NAME:STRING=//p' "$build/CMakeCache.txt")
    exec "$build/run-${name:-tallyclock}"
    ;;
  test)
    check_format
    bash "$top/tools/check-translations.sh"
    configure_and_build -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
    build_sanitized
    ctest --test-dir "$build" --output-on-failure -j "$jobs"
    ctest --test-dir "$build_asan" --output-on-failure -j "$jobs"
    # Each fuzzer for 30 s on the settings parsers (clang, ASan + UBSan).
    FUZZ_SECONDS=30 FUZZ_JOBS="$jobs" FUZZ_WERROR=1 bash "$top/tools/fuzz.sh"
    build_qt_free
    ctest --test-dir "$build_qt_free" --output-on-failure -j "$jobs"
    # The Debian packages: lintian, the unpacked package run from a private
    # root, and a second build from another folder that must give the same files.
    deb=$(make_package)
    again=$(build_debian_package "$build/package/elsewhere" -b)
    bash "$top/tests/package/reproducible_test.sh" "$deb" "$again"
    app_id=$(sed -n 's/^set(TALLYCLOCK_APP_ID "\(.*\)")$/\1/p' "$top/CMakeLists.txt")
    bash "$top/tests/package/package_test.sh" "$deb" "$app_id" \
      "$top" "$build/package/source" "$build/package/elsewhere"
    ;;
  package)
    make_package
    ;;
  *)
    echo "usage: $0 run|test|build|package" >&2
    exit 2
    ;;
esac
