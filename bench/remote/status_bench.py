#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Wall time and peak memory of `tallyclock --status` against a running instance.

    bench/remote/status_bench.py [build/src/app] [runs]

Status bars call the command every second, so it must stay cheap. The script
starts a private session bus and the program offscreen on a fresh portable
profile with all three rows running, then runs the command `runs` times
(default 200) and reports the median and the 95th percentile of the wall time
and the largest peak resident set size of the client process. It also lists
the Qt libraries the command loads: no GUI library may be among them.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def main():
    top = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(top, "build", "src", "app")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    if not os.access("/usr/bin/time", os.X_OK):
        sys.exit("GNU time (/usr/bin/time) is not installed")
    for name in ("tallyclock", "tallyclock-gui"):
        if not os.access(os.path.join(folder, name), os.X_OK):
            sys.exit(f"no {name} in {folder} (build it first)")

    work = tempfile.mkdtemp(prefix="tallyclock-bench-")
    bus = program = None
    try:
        for name in ("tallyclock", "tallyclock-gui"):
            shutil.copy2(os.path.join(folder, name), work)
        command = os.path.join(work, "tallyclock")
        config = os.path.join(work, "bus.conf")
        with open(config, "w") as out:
            out.write(f"""<busconfig><type>session</type><listen>unix:dir={work}</listen>
<auth>EXTERNAL</auth><policy context="default"><allow user="*"/><allow own="*"/>
<allow send_destination="*"/><allow receive_sender="*"/></policy></busconfig>""")
        bus = subprocess.Popen(["dbus-daemon", f"--config-file={config}", "--nofork",
                                "--nopidfile", "--print-address=1"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        module_folder = os.environ.get("TALLYCLOCK_MODULE_DIR") or os.path.normpath(
            os.path.join(folder, os.pardir, os.pardir, "modules"))
        env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=bus.stdout.readline().strip(),
                   QT_QPA_PLATFORM="offscreen", LANG="C.UTF-8", LC_ALL="C.UTF-8",
                   TALLYCLOCK_MODULE_DIR=module_folder)
        program = subprocess.Popen([command, "--start", "all"], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 20
        while subprocess.run([command, "--status"], env=env, capture_output=True).returncode:
            if time.monotonic() > deadline:
                sys.exit("the instance did not come up")
            time.sleep(0.05)
        time.sleep(0.5)  # a few ticks, so the displays show the time

        # The client as a status bar sees it: no display at all.
        client_env = {k: v for k, v in env.items()
                      if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        def wall_times(argv):
            times = []
            for _ in range(runs):
                started = time.perf_counter()
                if subprocess.run(argv, env=client_env, stdout=subprocess.DEVNULL).returncode:
                    sys.exit(f"{' '.join(argv)} failed")
                times.append((time.perf_counter() - started) * 1000)
            return sorted(times)

        walls = wall_times([command, "--status"])
        baseline = wall_times(["/bin/true"])
        # The peak of the client alone: a child forked from this script would
        # count the script's own pages, one forked from GNU time does not.
        peaks = []
        for _ in range(min(runs, 50)):
            measured = subprocess.run(["/usr/bin/time", "-f", "%M", command, "--status"],
                                      env=client_env, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.PIPE, text=True)
            peaks.append(int(measured.stderr.split()[-1]) / 1024)
        sample = subprocess.run([command, "--status"], env=client_env, capture_output=True,
                                text=True).stdout
        # The command links no Qt; its module, opened for every command line
        # but a plain start, links what the status query loads.
        linked = [command]
        module = os.path.join(module_folder, "tallyclock-command.so")
        if os.path.exists(module):
            linked.append(module)
        ldd = subprocess.run(["ldd", *linked], capture_output=True, text=True).stdout
        libraries = sorted({line.split()[0] for line in ldd.splitlines() if "libQt6" in line})

        print(sample, end="")
        print(f"runs: {runs}, load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores")
        print(f"wall time: median {statistics.median(walls):.1f} ms, "
              f"95th percentile {walls[int(len(walls) * 0.95) - 1]:.1f} ms (goal <= 15 ms); "
              f"starting /bin/true the same way: median {statistics.median(baseline):.1f} ms")
        print(f"peak RSS: median {statistics.median(peaks):.1f} MiB, "
              f"largest {max(peaks):.1f} MiB (goal <= 15 MiB)")
        print(f"Qt libraries of the command and its module: {' '.join(libraries)}")
        if any("Gui" in name or "Widgets" in name for name in libraries):
            sys.exit("the command loads a GUI library")
        subprocess.run([command, "--quit"], env=env)
        program.wait(timeout=10)
        program = None
    finally:
        if program is not None:
            program.kill()
        if bus is not None:
            bus.terminate()
            bus.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
