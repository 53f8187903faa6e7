#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The first voice alarm of a fresh process, module loading included: runs
# one of the speech benchmark's first-alarm cases alone in ROUNDS processes
# and prints each figure, the median and the largest, in milliseconds. CASE
# is BM_FirstAlarmToFirstSample (the default: the engine is made by the
# alarm) or BM_RowStartedAlarmToFirstSample (made when the row starts).
#   first_alarm_bench.sh SPEECH_BENCH [ROUNDS] [CASE]
set -euo pipefail

bench=$1 rounds=${2:-11} case=${3:-BM_FirstAlarmToFirstSample}
# Built programs find the build's modules only through this (bench/speech/X
# lies two folders below the build's top).
export TALLYCLOCK_MODULE_DIR=${TALLYCLOCK_MODULE_DIR:-$(dirname "$bench")/../../modules}
figures=()
for _ in $(seq "$rounds"); do
  figure=$("$bench" --benchmark_filter="^$case/" --benchmark_format=csv \
    2>/dev/null | awk -F, -v name="$case/" 'index($1, name) { print $3 }')
  [ -n "$figure" ] || { echo "the benchmark gave no figure" >&2; exit 1; }
  figures+=("$figure")
done
printf '%s\n' "${figures[@]}" | sort -g | awk -v name="$case" '
  { value[NR] = $1 }
  END {
    for (i = 1; i <= NR; ++i) printf "%.2f ", value[i]
    printf "\n%s: first voice alarm to first sample, module load included: median %.2f ms, max %.2f ms (%d fresh processes)\n",
      name, value[int((NR + 1) / 2)], value[NR], NR
  }'
