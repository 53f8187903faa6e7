#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The first sound's cost, each round in a fresh process: opening the sound
# module, starting GStreamer and making the first playbin (the work that the
# player does on a worker thread), and, through the player as the program uses
# it, the time from the first play to the first sample and what the
# user-interface thread spent on it (the play call, and beginning the stream
# once the worker has made it). ready_first_sample is the first sound of a
# player made and ready beforehand, as a row with a sound alarm has it from
# its Start. Medians over the rounds.
#   bench/platform/sound_start_bench.sh [build dir] [rounds]
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$top/build}
rounds=${2:-11}
probe=$build/bench/platform/sound_start_probe
[[ -x $probe ]] || { echo "no probe at $probe (build it first)" >&2; exit 2; }
# Built programs find the build's modules only through this.
export TALLYCLOCK_MODULE_DIR=${TALLYCLOCK_MODULE_DIR:-$build/modules}
sound=/usr/share/sounds/freedesktop/stereo/bell.oga
[[ -f $sound ]] || { echo "no $sound (sound-theme-freedesktop)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LANG=C.UTF-8 LC_ALL=C.UTF-8
# Warms GStreamer's plugin registry, as a program that has run once finds it.
"$probe" phases >/dev/null
for ((i = 0; i < rounds; i++)); do
  "$probe" phases "$sound" >>"$work/figures"
  "$probe" first-sound "$sound" >>"$work/figures"
  "$probe" ready-sound "$sound" >>"$work/figures"
done

printf '%-18s %8s %8s %8s\n' 'figure (ms)' median min max
for name in module_open_us gstreamer_init_us first_playbin_us second_playbin_us \
  first_play_us second_play_us play_call_us stream_begin_us first_sample_us later_sample_us \
  ready_first_sample_us; do
  awk -v n="$name" '$1 == n { print $2 }' "$work/figures" | sort -n |
    awk -v n="${name%_us}" '{ v[NR] = $1 }
      END { printf "%-18s %8.2f %8.2f %8.2f\n", n, v[int((NR + 1) / 2)] / 1000, v[1] / 1000, v[NR] / 1000 }'
done
