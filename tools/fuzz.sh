#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs each for
# FUZZ_SECONDS (default 30, so a minute in all). Not part of CI.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$top/build-fuzz
seconds=${FUZZ_SECONDS:-30}
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTALLYCLOCK_QT_FREE_ONLY=ON -DTALLYCLOCK_SANITIZE=ON -DTALLYCLOCK_FUZZ=ON \
  -DTALLYCLOCK_BUILD_TESTS=OFF -DTALLYCLOCK_BUILD_BENCH=OFF
cmake --build "$build" --target ini_fuzz alarm_fuzz
for target in ini_fuzz alarm_fuzz; do
  corpus=$build/corpus-$target
  mkdir -p "$corpus"
  echo "== $target for ${seconds}s"
  "$build/tools/fuzz/$target" -max_total_time="$seconds" -max_len=4096 "$corpus"
done
