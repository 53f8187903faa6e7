#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command alarm's launch, from the call to the program's exec, in a probe
# process of several resident sizes (the window program is 60-100 MiB): the
# cost that grows with the process is copying its page tables. Beside it, in
# turns, the floor: one posix_spawn of the same program (no middle child).
# Medians, p99 and extremes over the launches, in ms.
#   bench/platform/launch_cost_bench.sh [build dir] [launches]
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$top/build}
launches=${2:-200}
probe=$build/bench/platform/launch_cost_probe
[[ -x $probe ]] || { echo "no probe at $probe (build it first)" >&2; exit 2; }

printf '%-22s %8s %8s %8s %8s\n' 'launch' median p99 min max
for mib in 20 100 400; do
  for kind in spawnDetached floor; do
    mode=; [[ $kind == floor ]] && mode=floor
    "$probe" "$mib" "$launches" $mode | awk '$1 == "launch_us" { print $2 }' | sort -n |
      awk -v m="$kind $mib MiB" '{ v[NR] = $1 }
        END { p = int(NR * 0.99); if (p < 1) p = 1
              printf "%-22s %8.3f %8.3f %8.3f %8.3f\n", m, v[int((NR + 1) / 2)] / 1000,
                     v[p] / 1000, v[1] / 1000, v[NR] / 1000 }'
  done
done
