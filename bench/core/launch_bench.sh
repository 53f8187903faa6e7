#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up, memory, wakeups and CPU of the real program under a virtual X
# display of its own and a session bus of its own, beside a minimal Qt
# Widgets program (bench/core/MinimalQtWindow.cpp) measured in the same run
# by the same steps: every figure is also given as a ratio to that floor.
#   bench/core/launch_bench.sh [build dir] [runs]
# Figures: median (and fastest) launch to mapped window (the programs print
# the time of their first expose when TALLYCLOCK_REPORT_MAPPED is set), with
# an empty profile and with a profile of 999 names; resident memory 5 s after the
# window; wakeups (context switches of all threads) and CPU over 30 s at rest;
# CPU over 30 s with three rows running at the default tick interval (200 ms),
# beside the floor ticking every 200 ms and showing the time.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$top/build}
runs=${2:-11}
binary=$build/src/app/tallyclock
floor=$build/bench/core/minimal_qt_window
# The built programs find the build's modules only through this.
export TALLYCLOCK_MODULE_DIR=${TALLYCLOCK_MODULE_DIR:-$build/modules}
for program in "$binary" "${binary}-gui" "$floor"; do
    [[ -x $program ]] || { echo "no program at $program (build it first)" >&2; exit 2; }
done
for tool in Xvfb dbus-daemon; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb_pid=
bus_pid=
program_pid=
reader_pid=
cleanup() {
    [[ -n $program_pid ]] && kill -- "-$program_pid" 2>/dev/null || true
    [[ -n $reader_pid ]] && kill "$reader_pid" 2>/dev/null || true
    [[ -n $bus_pid ]] && kill "$bus_pid" 2>/dev/null || true
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The server picks a free display and tells its number: never another
# server's display. Without -noreset the server starts over each time its
# last client leaves (the keymap compiled again by xkbcomp, GL loaded again):
# 20-35 ms of the server's CPU that fell on whichever program came next.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 200); do
    [[ -s $work/display ]] && break
    sleep 0.02
done
[[ -s $work/display ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

# A session bus with nothing to activate: no desktop service answers or
# starts during the measurement.
cat >"$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$work</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$work/bus.conf" --nofork --print-address=4 4>"$work/bus" 2>/dev/null &
bus_pid=$!
for _ in $(seq 200); do
    [[ -s $work/bus ]] && break
    sleep 0.02
done
[[ -s $work/bus ]] || { echo "dbus-daemon did not start" >&2; exit 1; }
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")

unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export LANG=C.UTF-8 LC_ALL=C.UTF-8
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# The program beside its profile, as a portable install keeps it. The
# command starts the window program that lies beside it (in the same process).
cp "$binary" "$work/tallyclock"
cp "${binary}-gui" "$work/tallyclock-gui"
cp "$floor" "$work/floor"
profile=$work/tallyclock.ini

now_ns() { date +%s%N; }

# The programs' standard error comes through a pipe: the script waits in a
# read for the window instead of polling with new processes while the
# program starts.
mkfifo "$work/err.pipe"

# Stops the program and waits until it and everything it started (its
# process group) are gone, so that nothing of it runs into the next launch.
stop_program() {
    kill -TERM "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
    for _ in $(seq 400); do
        kill -0 -- "-$program_pid" 2>/dev/null || break
        sleep 0.005
    done
    if [[ -n $reader_pid ]]; then
        kill "$reader_pid" 2>/dev/null || true
        wait "$reader_pid" 2>/dev/null || true
    fi
    exec 5<&-
    program_pid=
    reader_pid=
}

# Starts a program and waits for its window; sets launched_us to the
# microseconds from launch to the first expose. Not run in a subshell: the
# program must stay this shell's child. Each program leads a process group
# of its own.
launch() {
    : >"$work/err"
    local start line mapped=
    start=$(now_ns)
    TALLYCLOCK_REPORT_MAPPED=1 setsid "$1" >/dev/null 2>"$work/err.pipe" &
    program_pid=$!
    exec 5<"$work/err.pipe"
    while IFS= read -r -t 10 -u 5 line; do
        if [[ $line =~ ^tallyclock-mapped\ ([0-9]+)\.([0-9]+)$ ]]; then
            mapped=${BASH_REMATCH[1]}${BASH_REMATCH[2]}
            break
        fi
        printf '%s\n' "$line" >>"$work/err"
    done
    [[ -n $mapped ]] || { echo "$1: the window was never mapped" >&2; cat "$work/err" >&2; exit 1; }
    # The rest of its output is kept, so that the program never blocks on it.
    cat <&5 >>"$work/err" &
    reader_pid=$!
    launched_us=$(( (10#$mapped - start) / 1000 ))
}

fastest() { printf '%s\n' "$@" | sort -n | head -n1; }
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
ms() { printf '%d.%01d ms' $(($1 / 1000)) $((($1 % 1000) / 100)); }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", (b > 0 ? a / b : 0)}'; }

# Median launch to mapped window of the program and the floor, taken in
# turns so that both see the same machine.
measure_launch() {
    local program=${1:-$work/tallyclock} ours=() floors=()
    # One launch each first, so that every measured one finds its files cached.
    launch "$program"; stop_program
    launch "$work/floor"; stop_program
    for _ in $(seq "$runs"); do
        launch "$program"; stop_program
        ours+=("$launched_us")
        launch "$work/floor"; stop_program
        floors+=("$launched_us")
    done
    launch_ours=$(median "${ours[@]}")
    launch_floor=$(median "${floors[@]}")
    fastest_ours=$(fastest "${ours[@]}")
    fastest_floor=$(fastest "${floors[@]}")
}

# Voluntary and involuntary switches of every thread, that is its wakeups.
switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ {n += $2} END {print n + 0}'
}
# Switches per thread name, for the threads that woke.
switches_by_thread() {
    for task in /proc/"$1"/task/*; do
        printf '%s %s\n' "$(cat "$task/comm")" \
            "$(awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ {n += $2} END {print n + 0}' \
                "$task/status")"
    done
}
# Nanoseconds on a CPU of every thread (the scheduler's own count): the
# clock ticks of /proc/PID/stat are 10 ms, a third of the goal over 30 s.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{n += $1} END {printf "%d", n}'; }

# Runs the started program for 30 s; sets wakeups_per_s, cpu_percent, woke.
observe_30s() {
    local pid=$1 before after t0 t1 cpu_before cpu_after
    switches_by_thread "$pid" | sort >"$work/threads.before"
    before=$(switches "$pid")
    cpu_before=$(cpu_ns "$pid")
    t0=$(now_ns)
    sleep 30
    after=$(switches "$pid")
    cpu_after=$(cpu_ns "$pid")
    t1=$(now_ns)
    switches_by_thread "$pid" | sort >"$work/threads.after"
    local elapsed_ms=$(( (t1 - t0) / 1000000 ))
    wakeups_per_s=$(awk -v n=$((after - before)) -v t="$elapsed_ms" 'BEGIN {printf "%.2f", n * 1000 / t}')
    cpu_percent=$(awk -v c=$(( (cpu_after - cpu_before) / 1000000 )) -v t="$elapsed_ms" \
        'BEGIN {printf "%.3f", c * 100 / t}')
    woke=$(join -a1 "$work/threads.after" "$work/threads.before" 2>/dev/null |
        awk '$2 - $3 > 0 {printf "%s%s:%d", s, $1, $2 - $3; s = " "}')
}

rss_after_5s() {
    sleep 5
    awk '/^VmRSS:/ {print $2}' "/proc/$1/status"
}

# 1. Launch with an empty profile.
printf '[Default]\n' >"$profile"
measure_launch
empty_ours=$launch_ours empty_fastest_ours=$fastest_ours
empty_floor=$launch_floor empty_fastest_floor=$fastest_floor
# The window program started directly: the command's own start-up (its exec
# into the window program) is the difference.
measure_launch "$work/tallyclock-gui"
window_ours=$launch_ours window_fastest_ours=$fastest_ours
window_floor=$launch_floor window_fastest_floor=$fastest_floor

# 2. Launch with 999 names.
{
    printf '[Default]\n'
    for i in $(seq 0 998); do printf 'Name%d=Setting %03d\n' "$i" "$i"; done
    for i in $(seq 0 998); do printf '[Setting %03d]\nType=2\nTime=600\n' "$i"; done
} >"$profile"
measure_launch
names_ours=$launch_ours names_fastest_ours=$fastest_ours
names_floor=$launch_floor names_fastest_floor=$fastest_floor

# 3. Memory 5 s after the window, and 30 s at rest.
printf '[Default]\n' >"$profile"
launch "$work/floor"
floor_rss=$(rss_after_5s "$program_pid")
observe_30s "$program_pid"
floor_wakeups=$wakeups_per_s floor_cpu=$cpu_percent
stop_program
launch "$work/tallyclock"
ours_rss=$(rss_after_5s "$program_pid")
observe_30s "$program_pid"
rest_wakeups=$wakeups_per_s rest_cpu=$cpu_percent rest_woke=$woke
stop_program

# 4. Three rows running from launch: remaining, elapsed and a clock.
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
launch "$work/tallyclock"
sleep 5
observe_30s "$program_pid"
running_wakeups=$wakeups_per_s running_cpu=$cpu_percent
stop_program
# The floor ticking at the default tick interval, its label showing the time of day.
TALLYCLOCK_FLOOR_TICK_MS=200 launch "$work/floor"
sleep 5
observe_30s "$program_pid"
floor_running_wakeups=$wakeups_per_s floor_running_cpu=$cpu_percent
stop_program

kib_mib() { awk -v k="$1" 'BEGIN {printf "%.1f MiB", k / 1024}'; }
printf '%-44s %14s %14s %8s\n' "measure ($runs runs, medians)" "tallyclock" "floor" "ratio"
printf '%-44s %14s %14s %8s\n' "launch to mapped window" "$(ms "$empty_ours")" \
    "$(ms "$empty_floor")" "$(ratio "$empty_ours" "$empty_floor")x"
printf '%-44s %14s %14s %8s\n' "    fastest run" "$(ms "$empty_fastest_ours")" \
    "$(ms "$empty_fastest_floor")" "$(ratio "$empty_fastest_ours" "$empty_fastest_floor")x"
printf '%-44s %14s %14s %8s\n' "  the window program started directly" "$(ms "$window_ours")" \
    "$(ms "$window_floor")" "$(ratio "$window_ours" "$window_floor")x"
printf '%-44s %14s %14s %8s\n' "    fastest run" "$(ms "$window_fastest_ours")" \
    "$(ms "$window_fastest_floor")" "$(ratio "$window_fastest_ours" "$window_fastest_floor")x"
printf '%-44s %14s %14s %8s\n' "launch to mapped window, 999 names" "$(ms "$names_ours")" \
    "$(ms "$names_floor")" "$(ratio "$names_ours" "$names_floor")x"
printf '%-44s %14s %14s %8s\n' "    fastest run" "$(ms "$names_fastest_ours")" \
    "$(ms "$names_fastest_floor")" "$(ratio "$names_fastest_ours" "$names_fastest_floor")x"
printf '%-44s %14s %14s %8s\n' "resident memory 5 s after the window" "$(kib_mib "$ours_rss")" \
    "$(kib_mib "$floor_rss")" "+$(kib_mib $((ours_rss - floor_rss)))"
printf '%-44s %14s %14s\n' "wakeups per second at rest (30 s)" "$rest_wakeups" "$floor_wakeups"
printf '%-44s %14s %14s\n' "CPU at rest (30 s), % of one core" "$rest_cpu" "$floor_cpu"
printf '%-44s %14s %14s\n' "wakeups per second, three rows running" "$running_wakeups" \
    "$floor_running_wakeups"
printf '%-44s %14s %14s %8s\n' "CPU with three rows running, % of one core" "$running_cpu" \
    "$floor_running_cpu" "$(ratio "$running_cpu" "$floor_running_cpu")x"
printf 'threads that woke at rest (name:switches): %s\n' "${rest_woke:-none}"
