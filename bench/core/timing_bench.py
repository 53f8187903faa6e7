#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""How close to its second the real program acts, beside its floors.

    bench/core/timing_bench.py [build] [countdown runs]

The script starts a private session bus and the program offscreen on a fresh
portable profile, then measures, each in the same run as its floor:

1. Clock row: command alarms at 20 consecutive seconds of the day, then the
   floor for the 20 seconds after them; how late
   after its second each alarm's program started (exec_stamp, the alarms'
   program, writes the wall clock at its start; file mtimes come from the
   kernel's coarse clock). Floor: second_aligned_floor, a QTimer armed for
   each next second that starts the same exec_stamp.
2. Three rows started over D-Bus at three phases of the second, elapsed rows
   with a command alarm every second: how late after each row's own second
   the alarm ran (a display flips in the same tick as its alarms), and the
   main thread's wakeups per second with three rows running and no alarms,
   beside the program at rest.
3. A countdown of 3 s started with `tallyclock --start 1` at random moments
   within the second (default 50 runs): the error of its length, the alarm
   program's run less the Start's instant (as the row records it) less 3 s.
   Floor: `sleep 3; exec exec_stamp` started by this script at the same moment.
4. A 30 s countdown whose program is killed (SIGKILL) 5 s after its Start,
   and once more one that is asked to --quit, each started again 8 s after
   the Start: what it shows as left then, and how far from the original
   moment its 0-second alarm's program started.

Goals on a machine at rest: median |error| <= 2 ms and p99 <= 10 ms; at most
3 wakeups per second with three rows.
"""
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100 * (len(ordered) - 1))))]


def row(name, values):
    absolute = [abs(v) for v in values]
    return (f"| {name} | {len(values)} | {statistics.median(absolute):.1f} | "
            f"{percentile(absolute, 99):.1f} | {min(values):.1f} | {max(values):.1f} |")


def stamp_ms(path):
    """When exec_stamp wrote the file: its program's start, in ms."""
    for _ in range(200):
        with open(path) as f:
            text = f.read()
        if text.endswith("\n"):
            return int(text) / 1e6
        time.sleep(0.005)  # made, not yet written
    sys.exit(f"{path} stayed empty")


def wait_for(path, seconds):
    deadline = time.monotonic() + seconds
    while not os.path.exists(path):
        if time.monotonic() > deadline:
            return False
        time.sleep(0.005)
    return True


def alarm(time_value, text):
    return f"{time_value:06d}C0000{text}"


def main():
    top = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(top, "build")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 50
    folder = os.path.join(build, "src", "app")
    floor = os.path.join(build, "bench", "core", "second_aligned_floor")
    stamp = os.path.join(build, "bench", "core", "exec_stamp")
    for path in (os.path.join(folder, "tallyclock"), os.path.join(folder, "tallyclock-gui"), floor,
                 stamp):
        if not os.access(path, os.X_OK):
            sys.exit(f"no {path} (build it first)")

    work = tempfile.mkdtemp(prefix="tallyclock-timing-")
    bus = program = None
    try:
        for name in ("tallyclock", "tallyclock-gui"):
            shutil.copy2(os.path.join(folder, name), work)
        command = os.path.join(work, "tallyclock")
        out = os.path.join(work, "out")
        os.mkdir(out)

        # The clock row's alarms start 12 s from now, on whole seconds of the day.
        first_epoch = int(time.time()) + 12
        first = time.localtime(first_epoch)
        first = first.tm_hour * 3600 + first.tm_min * 60 + first.tm_sec
        clock_seconds = [(first + k) % 86400 for k in range(20)]
        # Run records (Resume, on by default) give each Start's instant.
        lines = ["[Default]", "Save=0"]
        names = ["Egg", "Clock", "Up0", "Up1", "Up2", "Still", "Egg30"]
        lines += [f"Name{i}={n}" for i, n in enumerate(names)]
        lines += ["[Egg]", "Type=2", "Type2=0", "Time=3", "Fmt=0",
                  "Alarm0=" + alarm(0, f"{stamp} {out}/egg")]
        lines += ["[Clock]", "Type=0", "Type2=1", "Time=0", "Fmt=0"]
        lines += [f"Alarm{k}=" + alarm(s, f"{stamp} {out}/clock-{k}")
                  for k, s in enumerate(sorted(clock_seconds))]
        for i in range(3):
            lines += [f"[Up{i}]", "Type=1", "Type2=0", "Time=0", "Fmt=0"]
            lines += [f"Alarm{k - 1}=" + alarm(k, f"{stamp} {out}/up{i}-{k}") for k in range(1, 11)]
        lines += ["[Still]", "Type=1", "Type2=0", "Time=0", "Fmt=0",
                  "Alarm0=" + alarm(86000, "true")]
        lines += ["[Egg30]", "Type=2", "Type2=0", "Time=30", "Fmt=0",
                  "Alarm0=" + alarm(0, f"{stamp} {out}/egg30")]
        profile = os.path.join(work, "tallyclock.ini")
        with open(profile, "w") as f:
            f.write("\n".join(lines) + "\n")

        config = os.path.join(work, "bus.conf")
        with open(config, "w") as f:
            f.write(f"""<busconfig><type>session</type><listen>unix:dir={work}</listen>
<auth>EXTERNAL</auth><policy context="default"><allow user="*"/><allow own="*"/>
<allow send_destination="*"/><allow receive_sender="*"/></policy></busconfig>""")
        bus = subprocess.Popen(["dbus-daemon", f"--config-file={config}", "--nofork",
                                "--nopidfile", "--print-address=1"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=bus.stdout.readline().strip(),
                   QT_QPA_PLATFORM="offscreen", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        # A plain start becomes the window program: this is its process.
        program = subprocess.Popen([command], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)

        def tally(*argv):
            done = subprocess.run([command, *argv], env=env, capture_output=True, text=True)
            if done.returncode:
                sys.exit(f"tallyclock {' '.join(argv)}: {done.stderr.strip()}")
            return done.stdout

        deadline = time.monotonic() + 20
        while subprocess.run([command, "--status"], env=env, capture_output=True).returncode:
            if time.monotonic() > deadline:
                sys.exit("the instance did not come up")
            time.sleep(0.05)

        def switches():
            with open(f"/proc/{program.pid}/task/{program.pid}/status") as f:
                fields = dict(line.split(":", 1) for line in f if "ctxt_switches" in line)
            return sum(int(v) for v in fields.values())

        def wakeups_per_second(seconds):
            before = switches()
            time.sleep(seconds)
            return (switches() - before) / seconds

        rest = wakeups_per_second(5)

        # 1. The clock row, then the floor for the next 20 seconds: both at
        # once would wake at the same instants and wait for each other.
        tally("--select", "1", "Clock", "--start", "1")
        if not wait_for(f"{out}/clock-19", 40):
            sys.exit("the clock row's alarms did not all run")
        tally("--stop", "1")
        floor_run = subprocess.Popen([floor, stamp, out, "20"])
        floor_run.wait(timeout=40)
        clock_late = []
        for k in range(20):
            made = stamp_ms(f"{out}/clock-{k}")
            clock_late.append(made - (made // 1000) * 1000 if made % 1000 < 500
                              else made - (made // 1000 + 1) * 1000)
        floor_late = []
        for name in os.listdir(out):
            if name.startswith("floor-"):
                made = stamp_ms(os.path.join(out, name))
                floor_late.append(made - int(name[6:]) * 1000)

        # 2. Three rows at three phases, alarms every second.
        def start_at_phases(settings):
            for i, name in enumerate(settings):
                target = (int(time.time()) + 1) + i / 3
                while time.time() < target:
                    time.sleep(0.001)
                tally("--select", str(i + 1), name, "--start", str(i + 1))

        def recorded_starts():
            starts = {}
            with open(profile, encoding="utf-8", errors="replace") as f:
                for line in f:
                    if line.startswith("Run"):
                        starts[int(line[3])] = int(line.split(",")[1])
            return starts

        start_at_phases(["Up0", "Up1", "Up2"])
        starts = recorded_starts()
        if not wait_for(f"{out}/up2-10", 15):
            sys.exit("the three rows' alarms did not all run")
        flip_late = [stamp_ms(f"{out}/up{i}-{k}") - (starts[i] + k * 1000)
                     for i in range(3) for k in range(1, 11)]
        tally("--stop", "all")
        start_at_phases(["Still", "Still", "Still"])
        time.sleep(1)
        three = wakeups_per_second(10)
        tally("--stop", "all", "--select", "1", "Egg")

        # 3. The countdown from the command line at random moments.
        lengths, sleeps = [], []
        for _ in range(runs):
            time.sleep(random.random())
            for path in (f"{out}/egg", f"{out}/sleep"):
                if os.path.exists(path):
                    os.remove(path)
            began = time.time_ns() / 1e6
            sleeper = subprocess.Popen(["sh", "-c", f"sleep 3; exec {stamp} {out}/sleep"])
            tally("--start", "1")
            start = recorded_starts()[0]
            if not wait_for(f"{out}/egg", 6):
                sys.exit("the countdown's alarm did not run")
            sleeper.wait()
            lengths.append(stamp_ms(f"{out}/egg") - start - 3000)
            sleeps.append(stamp_ms(f"{out}/sleep") - began - 3000)
            tally("--stop", "1")

        # 4. Across a kill and a quit.
        import json

        def up():
            deadline = time.monotonic() + 60
            while subprocess.run([command, "--status"], env=env, capture_output=True).returncode:
                if time.monotonic() > deadline:
                    sys.exit("the instance did not come up")
                time.sleep(0.01)

        with open(profile, encoding="utf-8") as f:
            text = f.read()
        with open(profile, "w", encoding="utf-8") as f:
            f.write(text.replace("[Default]\n", "[Default]\nSave=1\nAuto=1\n", 1))
        resumed = []
        for how in ("SIGKILL", "--quit"):
            if os.path.exists(f"{out}/egg30"):
                os.remove(f"{out}/egg30")
            tally("--stop", "all", "--select", "1", "Egg30", "--start", "1")
            start = recorded_starts()[0]
            while time.time() * 1000 < start + 5000:
                time.sleep(0.001)
            if how == "SIGKILL":
                program.kill()
            else:
                tally("--quit")
            program.wait()
            while time.time() * 1000 < start + 8000:
                time.sleep(0.001)
            program = subprocess.Popen([command], env=env, stdout=subprocess.DEVNULL,
                                       stderr=open(os.path.join(work, "err"), "w"))
            try:
                up()
            except SystemExit:
                print(open(os.path.join(work, "err")).read(), file=sys.stderr)
                raise
            left = json.loads(tally("--status", "--json"))[0]
            if not wait_for(f"{out}/egg30", 30):
                sys.exit("the resumed countdown's alarm did not run")
            resumed.append((how, left["text"], left["value_ms"],
                            stamp_ms(f"{out}/egg30") - start - 30000))

        print("| what | n | median abs ms | p99 abs ms | min ms | max ms |")
        print("|---|---|---|---|---|---|")
        print(row("3 s countdown from --start: length error", lengths))
        print(row("floor: sleep 3; exec_stamp", sleeps))
        print(row("clock row: alarm after its second", clock_late))
        print(row("floor: QTimer at each second, exec_stamp", floor_late))
        print(row("three rows at three phases: alarm after the row's second", flip_late))
        print()
        print(f"main thread wakeups per second: three rows running {three:.2f}, at rest {rest:.2f}")
        print()
        print("| 30 s countdown, ended at 5 s, started again at 8 s | shown | value_ms | "
              "0-second alarm off its original moment, ms |")
        print("|---|---|---|---|")
        for how, shown, value, off in resumed:
            print(f"| {how} | `{shown}` | {value} | {off:.1f} |")
    finally:
        if program:
            program.kill()
            program.wait()
        if bus:
            bus.kill()
            bus.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
