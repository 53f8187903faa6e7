#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang (ASan + UBSan, coverage in the
# libraries too), seeds them with CRLF, Shift-JIS, BOM and stray-byte
# profiles, runs each for FUZZ_SECONDS (default 30) and reports the edges
# reached. With FUZZ_COVERAGE=1 it then replays the corpora through a
# source-coverage build and prints the line coverage of the settings files.
# FUZZ_WERROR=1 builds with warnings as errors. CI runs it (setup.sh test).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$top/build-fuzz}
seconds=${FUZZ_SECONDS:-30}
jobs=${FUZZ_JOBS:-2}
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTALLYCLOCK_QT_FREE_ONLY=ON -DTALLYCLOCK_SANITIZE=ON -DTALLYCLOCK_FUZZ=ON \
  -DTALLYCLOCK_BUILD_TESTS=OFF -DTALLYCLOCK_BUILD_BENCH=OFF \
  -DCMAKE_COMPILE_WARNING_AS_ERROR="$([ "${FUZZ_WERROR:-0}" = 1 ] && echo ON || echo OFF)" >/dev/null
cmake --build "$build" --target ini_fuzz alarm_fuzz -j "$jobs"

seed_ini() {
  local dir=$1
  mkdir -p "$dir"
  # The first bytes choose what the harness writes; the rest is the file.
  printf '\x10Tea\x00Key1\x00value\x00[Default]\r\nName0=Tea\r\nInt=200\r\n\r\n[Tea]\r\nType=2\r\nAlarm0=000060V0000{%%N}\r\n' >"$dir/crlf"
  printf '\x08Sec\x00K\x00\x82\xa8\x00[Default]\r\nName0=\x82\xa8\x92\x83\r\nRMin=\x95\xaa\r\n[\x82\xa8\x92\x83]\r\nType=1\r\nAlarm0=000010W0005C:\\a.wav\r\n' >"$dir/cp932"
  printf '\x04A\x00B\x00\xef\xbb\xbf[Default]\nName0=\xe3\x81\x8a\xe8\x8c\xb6\nTop=1\n' >"$dir/bom"
  printf '\x04Bad\x00X\x00[Default]\nName0=\xe4\xbc\x91\xe6\x86\xa9\n\n[Bad]\nBad=caf\xe9\n[\xe4\xbc\x91\xe6\x86\xa9]\nAlarm0=000300S0000\xe3\x83\x93\xe3\x83\xbc\xe3\x83\x97\xe9\x9f\xb3/.Default\n' >"$dir/stray"
  printf '\x04K\x00V\x00; mixed\n[Default]\nName0=\x82\xa8\x92\x83\nName1=\xe7\xb4\x85\xe8\x8c\xb6\nName2=\x95\xaa\nlast line' >"$dir/mixed"
}

seed_alarm() {
  local dir=$1
  mkdir -p "$dir"
  printf '000090W0010C:\\a.wav' >"$dir/sound"
  printf '000300V0000\xe6\xae\x8b\xe3\x82\x8a{%%N}\xe3\x81\xa7\xe3\x81\x99' >"$dir/voice"
  printf '000120' >"$dir/short"
}

for target in ini_fuzz alarm_fuzz; do
  corpus=$build/corpus-$target
  seeds=$build/seeds-$target
  if [ "$target" = ini_fuzz ]; then seed_ini "$seeds"; else seed_alarm "$seeds"; fi
  mkdir -p "$corpus"
  echo "== $target for ${seconds}s"
  log=$build/$target.log
  "$build/tools/fuzz/$target" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
    "$corpus" "$seeds" 2>"$log" || { tail -40 "$log"; exit 1; }
  # libFuzzer's last status line carries the edges (cov) and features (ft).
  grep -E '^#[0-9]+' "$log" | tail -1
  grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "$log"
done

if [ "${FUZZ_COVERAGE:-0}" = 1 ]; then
  cov=$build-coverage
  CC=clang CXX=clang++ cmake -S "$top" -B "$cov" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DTALLYCLOCK_QT_FREE_ONLY=ON -DTALLYCLOCK_FUZZ=ON \
    -DTALLYCLOCK_BUILD_TESTS=OFF -DTALLYCLOCK_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" \
    -DCMAKE_EXE_LINKER_FLAGS="-fprofile-instr-generate" >/dev/null
  cmake --build "$cov" --target ini_fuzz alarm_fuzz -j "$jobs"
  for target in ini_fuzz alarm_fuzz; do
    LLVM_PROFILE_FILE=$cov/$target.profraw "$cov/tools/fuzz/$target" -runs=0 \
      "$build/corpus-$target" "$build/seeds-$target" 2>/dev/null
  done
  llvm-profdata merge -o "$cov/all.profdata" "$cov"/ini_fuzz.profraw "$cov"/alarm_fuzz.profraw
  llvm-cov report "$cov/tools/fuzz/ini_fuzz" -object "$cov/tools/fuzz/alarm_fuzz" \
    -instr-profile="$cov/all.profdata" \
    "$top/src/settings/IniDocument.cpp" "$top/src/settings/TextEncoding.cpp" \
    "$top/src/settings/TimerSetting.cpp" "$top/src/settings/Text.cpp" \
    "$top/src/settings/SettingsStore.cpp" "$top/src/settings/ProfileFile.cpp"
fi
