#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Tick lateness of the real program: the largest delay between a tick's due
# time and its run, over a few seconds, in three situations that used to hold
# the main thread up:
#   1. start-up with speech kind 4 and a speech service that never opens its
#      socket (a fake speech-dispatcher on PATH that only sleeps), voice alarms
#      every second;
#   2. a real speech-dispatcher stopped with SIGSTOP, voice alarms every second;
#   3. a burst of 150 command alarms in one second (three rows of 50).
#   bench/core/tick_lateness.sh [path/to/tallyclock] [seconds]
# The program prints each new largest delay when TALLYCLOCK_REPORT_TICK_LATENESS
# is set. Goal: no tick later than 50 ms.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
binary=${1:-$top/build/src/app/tallyclock}
seconds=${2:-8}
[[ -x $binary ]] || { echo "no program at $binary (build it first)" >&2; exit 2; }
# The built programs find the build's modules only through this.
export TALLYCLOCK_MODULE_DIR=${TALLYCLOCK_MODULE_DIR:-$(dirname "$binary")/../../modules}

work=$(mktemp -d)
program_pid=
service_pid=
cleanup() {
    [[ -n $program_pid ]] && kill -KILL "$program_pid" 2>/dev/null || true
    if [[ -n $service_pid ]]; then
        kill -CONT "$service_pid" 2>/dev/null || true
        kill -KILL "$service_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY
cp "$binary" "$work/tallyclock"
# The command starts the window program that lies beside it.
cp "${binary}-gui" "$work/tallyclock-gui"
profile=$work/tallyclock.ini

# alarm TIME KIND TEXT: one stored alarm value.
alarm() { printf '%06d%s0000%s' "$1" "$2" "$3"; }

# profile_with ROWS KIND SAPI: ROWS elapsed rows started at launch, each with
# 50 alarms of KIND: voice alarms one a second, or command alarms all at
# second 2; speech kind SAPI.
profile_with() {
    local rows=$1 kind=$2 sapi=$3
    {
        printf '[Default]\nSAPI=%d\nSave=1\nAuto=1\n' "$sapi"
        for r in $(seq 0 $((rows - 1))); do printf 'Select%d=Row%d\nName%d=Row%d\n' "$r" "$r" "$r" "$r"; done
        for r in $(seq 0 $((rows - 1))); do
            printf '[Row%d]\nType=1\nType2=0\nTime=0\nFmt=0\n' "$r"
            for i in $(seq 0 49); do
                if [[ $kind == V ]]; then
                    printf 'Alarm%d=%s\n' "$i" "$(alarm $((i + 1)) V '経過{%N}です')"
                else
                    printf 'Alarm%d=%s\n' "$i" "$(alarm 2 C "touch $work/out-$r-$i")"
                fi
            done
        done
    } >"$profile"
}

# run NAME [ENV...]: the program for $seconds seconds; prints the largest delay.
run() {
    local name=$1
    shift
    env "$@" TALLYCLOCK_REPORT_TICK_LATENESS=1 "$work/tallyclock" 2>"$work/err" &
    program_pid=$!
    sleep "$seconds"
    local started ended
    started=$(date +%s%N)
    kill -TERM "$program_pid" 2>/dev/null || true
    for _ in $(seq 100); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.05; done
    ended=$(date +%s%N)
    local answered=yes largest
    largest=$(grep -o 'tallyclock-tick-lateness [0-9-]*' "$work/err" | tail -1 | cut -d' ' -f2 || true)
    if kill -0 "$program_pid" 2>/dev/null; then
        # Held up until it was killed: no tick ran after the hold-up began.
        answered="no (killed)"
        largest=">$((seconds * 1000))"
        kill -KILL "$program_pid" 2>/dev/null || true
    fi
    wait "$program_pid" 2>/dev/null || true
    program_pid=
    printf '%-28s largest tick delay %6s ms; SIGTERM to exit %5d ms, ended: %s\n' \
        "$name" "${largest:-0}" $(((ended - started) / 1000000)) "$answered"
}

# 1. A speech service that never opens its socket.
mkdir -p "$work/fakebin" "$work/run"
printf '#!/bin/sh\nexec sleep 60\n' >"$work/fakebin/speech-dispatcher"
chmod +x "$work/fakebin/speech-dispatcher"
profile_with 1 V 4
run "kind 4, no service" PATH="$work/fakebin:$PATH" \
    SPEECHD_ADDRESS="unix_socket:$work/run/none.sock"
pkill -KILL -f "$work/fakebin/speech-dispatcher" 2>/dev/null || true

# 2. A real service, stopped.
if command -v speech-dispatcher >/dev/null; then
    conf=$work/speechd
    mkdir -p "$conf/modules" "$conf/home" "$conf/log"
    chmod 700 "$work/run"
    printf 'default_driver=null\n' >"$conf/home/.libao"
    printf 'LogLevel 1\nLogDir "%s"\nAudioOutputMethod "libao"\nDefaultModule espeak-ng\nAddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n' \
        "$conf/log" >"$conf/speechd.conf"
    cp /etc/speech-dispatcher/modules/espeak-ng.conf "$conf/modules/" 2>/dev/null || true
    socket=$work/run/speechd.sock
    HOME=$conf/home XDG_RUNTIME_DIR=$work/run speech-dispatcher -s -t 60 -C "$conf" -S "$socket" \
        -P "$work/run/pid" >/dev/null 2>&1 &
    service_pid=$!
    for _ in $(seq 100); do [[ -S $socket ]] && break; sleep 0.05; done
    sleep 0.5
    kill -STOP "$service_pid"
    profile_with 1 V 4
    run "kind 4, stopped service" SPEECHD_ADDRESS="unix_socket:$socket"
    kill -CONT "$service_pid" 2>/dev/null || true
    kill -KILL "$service_pid" 2>/dev/null || true
    service_pid=
else
    echo "kind 4, stopped service      skipped: speech-dispatcher is not installed"
fi

# 3. A burst of 150 command alarms.
profile_with 3 C 0
run "150 command alarms"
launched=$(find "$work" -maxdepth 1 -name 'out-*' | wc -l)
echo "                             commands started: $launched of 150"
