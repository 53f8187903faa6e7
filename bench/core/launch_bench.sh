#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up, memory and idle CPU of the real program under a virtual X display.
#   bench/core/launch_bench.sh [path/to/tallyclock] [runs]
# Reports the median time from launch to the main window being mapped (the
# program prints the time of its first expose when TALLYCLOCK_REPORT_MAPPED is
# set), the resident memory 5 seconds after launch, and the CPU time used over
# 30 seconds with three rows running at the default tick (200 ms).
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
binary=${1:-$top/build/src/core/tallyclock}
runs=${2:-11}
[[ -x $binary ]] || { echo "no program at $binary (build it first)" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 2; }

work=$(mktemp -d)
display_number=$((90 + RANDOM % 100))
xvfb_pid=
program_pid=
cleanup() {
    [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null || true
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb ":$display_number" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display_number"
for _ in $(seq 100); do
    [[ -e /tmp/.X11-unix/X$display_number ]] && break
    sleep 0.05
done
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export LANG=C.UTF-8 LC_ALL=C.UTF-8

# The program beside its profile, as a portable install keeps it.
cp "$binary" "$work/tallyclock"
# The command starts the window program that lies beside it.
cp "${binary}-gui" "$work/tallyclock-gui"
profile=$work/tallyclock.ini

now_ns() { date +%s%N; }

# Waits until the program has ended, then forgets it.
stop_program() {
    kill -TERM "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
    program_pid=
}

# 1. Launch to mapped window.
printf '[Default]\n' >"$profile"
# One launch first, so that every measured one finds the files in the page cache.
TALLYCLOCK_REPORT_MAPPED=1 "$work/tallyclock" 2>"$work/err" &
program_pid=$!
for _ in $(seq 200); do grep -q tallyclock-mapped "$work/err" 2>/dev/null && break; sleep 0.01; done
stop_program

samples=()
for run in $(seq "$runs"); do
    : >"$work/err"
    start=$(now_ns)
    TALLYCLOCK_REPORT_MAPPED=1 "$work/tallyclock" 2>"$work/err" &
    program_pid=$!
    mapped=
    for _ in $(seq 500); do
        mapped=$(sed -n 's/^tallyclock-mapped \([0-9]*\)\.\([0-9]*\)$/\1\2/p' "$work/err")
        [[ -n $mapped ]] && break
        sleep 0.005
    done
    stop_program
    [[ -n $mapped ]] || { echo "run $run: the window was never mapped" >&2; exit 1; }
    samples+=($(( (mapped - start) / 1000 )))  # microseconds
done
median_us=$(printf '%s\n' "${samples[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
printf 'launch to mapped window: median %d.%03d ms over %d runs (all: %s us)\n' \
    $((median_us / 1000)) $((median_us % 1000)) "$runs" "${samples[*]}"

# 2 and 3. Three rows running from launch: remaining, elapsed and a clock.
cat >"$profile" <<'INI'
[Default]
Name0=Tea
Name1=Run
Name2=Clock
Save=1
Auto=1
Select0=Tea
Select1=Run
Select2=Clock
[Tea]
Type=2
Time=3600
[Run]
Type=1
[Clock]
Type=0
INI
"$work/tallyclock" 2>/dev/null &
program_pid=$!
sleep 5
rss_kib=$(awk '/^VmRSS:/ {print $2}' "/proc/$program_pid/status")
printf 'resident memory after 5 s: %d.%d MiB (%d KiB)\n' \
    $((rss_kib / 1024)) $(((rss_kib % 1024) * 10 / 1024)) "$rss_kib"

cpu_ticks() { awk '{print $14 + $15}' "/proc/$program_pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(cpu_ticks)
t0=$(now_ns)
sleep 30
after=$(cpu_ticks)
t1=$(now_ns)
stop_program
elapsed_ms=$(( (t1 - t0) / 1000000 ))
cpu_ms=$(( (after - before) * 1000 / hz ))
# Percent of one core, with three decimals.
permille=$(( cpu_ms * 100000 / elapsed_ms ))
printf 'CPU over %d.%01d s with three rows running: %d ms = %d.%03d %% of one core\n' \
    $((elapsed_ms / 1000)) $(((elapsed_ms % 1000) / 100)) "$cpu_ms" \
    $((permille / 1000)) $((permille % 1000))
