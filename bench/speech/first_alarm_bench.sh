#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The first voice alarm of a fresh process, module loading included: runs
# the speech benchmark's first-alarm case alone in ROUNDS processes and
# prints each figure, the median and the largest, in milliseconds.
#   first_alarm_bench.sh SPEECH_BENCH [ROUNDS]
set -euo pipefail

bench=$1 rounds=${2:-11}
figures=()
for _ in $(seq "$rounds"); do
  figure=$("$bench" --benchmark_filter='^BM_FirstAlarmToFirstSample/' --benchmark_format=csv \
    2>/dev/null | awk -F, '/BM_FirstAlarmToFirstSample/ { print $3 }')
  [ -n "$figure" ] || { echo "the benchmark gave no figure" >&2; exit 1; }
  figures+=("$figure")
done
printf '%s\n' "${figures[@]}" | sort -g | awk '
  { value[NR] = $1 }
  END {
    for (i = 1; i <= NR; ++i) printf "%.2f ", value[i]
    printf "\nfirst voice alarm to first sample, module load included: median %.2f ms, max %.2f ms (%d fresh processes)\n",
      value[int((NR + 1) / 2)], value[NR], NR
  }'
