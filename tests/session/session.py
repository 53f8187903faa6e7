# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program in a real X session: Xvfb, openbox and an XEmbed tray
(trayer), driven with xdotool as a user drives it. Results come from the
process's exit status, its profile and its windows."""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

SKIP_CODE = 77  # CTest's SKIP_RETURN_CODE for these tests

# The tray menu's commands, in menu order (separators are skipped by the
# arrow keys). Entries with a second step live in the "設定" submenu.
# 表示 and ﾀｽｸﾄﾚｲへ share a place: only one of them shows at a time.
TRAY_ITEMS = ["全Start", "全PAUSE", "♪Stop", "ﾀｲﾏｰ設定", "最前面", "音声", "通知", "ｻｲｽﾞ変更", "設定",
              "ｵﾝﾗｲﾝﾍﾙﾌﾟ", "About", "表示", "終了"]
TRAY_ALIASES = {"ﾀｽｸﾄﾚｲへ": "表示"}
TRAY_SUBMENU = {"全般": 0, "音声合成": 1}

EDITOR_TITLE = "タイマー設定"
OPTIONS_TITLE = "Tallyclock設定"
SPEECH_TITLE = "音声合成の設定"
ABOUT_TITLE = "About"

# Two named settings; the stored selection names one that does not exist, so
# a shutdown that saved the selections leaves "---" there.
BASE_PROFILE = {
    "Default": {
        "Name0": "Tea", "Name1": "Egg", "Save": "1", "SAPI": "0",
        "Select0": "Tea", "Select1": "Egg", "Select2": "Gone",
    },
    "Tea": {"Type": "2", "Time": "300"},
    "Egg": {"Type": "1"},
}
SAVED_SELECTIONS = {"Select0": "Tea", "Select1": "Egg", "Select2": "---"}


def write_profile(path, sections):
    with open(path, "w", encoding="utf-8") as out:
        for name, keys in sections.items():
            out.write(f"[{name}]\n")
            for key, value in keys.items():
                out.write(f"{key}={value}\n")


def read_profile(path):
    sections, current = {}, None
    with open(path, encoding="utf-8") as source:
        for line in source.read().splitlines():
            if line.startswith("[") and line.endswith("]"):
                current = sections.setdefault(line[1:-1], {})
            elif "=" in line and current is not None:
                key, value = line.split("=", 1)
                current[key] = value
    return sections


def profile_with(**default_keys):
    sections = {name: dict(keys) for name, keys in BASE_PROFILE.items()}
    sections["Default"].update(default_keys)
    return sections


def wait_until(predicate, timeout, step=0.05):
    end = time.monotonic() + timeout
    while True:
        value = predicate()
        if value or time.monotonic() >= end:
            return value
        time.sleep(step)


class XSession:
    """Xvfb on a free display (-displayfd), openbox and trayer."""

    def __init__(self, workdir):
        self.workdir = workdir
        self.processes = []
        self.display = None
        self.log = None

    def start(self, server_only=False):
        if shutil.which("Xvfb") is None:
            raise OSError("Xvfb is not installed")
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
             "-nolisten", "tcp", "-noreset", "-fbdir", self.workdir],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        self.processes.append(xvfb)
        number = b""
        with os.fdopen(read_end, "rb") as reader:
            number = reader.readline().strip()
        if not number:
            self.stop()
            raise OSError("Xvfb did not start")
        self.display = ":" + number.decode()
        if server_only:
            return self
        for tool in ("openbox", "trayer", "xdotool", "xwininfo", "xprop"):
            if shutil.which(tool) is None:
                self.stop()
                raise RuntimeError(f"{tool} is not installed (tools/setup.sh installs it)")
        log = self.log = open(os.path.join(self.workdir, "session.log"), "wb")
        self.processes.append(subprocess.Popen(
            ["openbox", "--sm-disable"], env=self.env(), stdout=log, stderr=log))
        if not wait_until(lambda: "window id" in self.run(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]), 10):
            self.stop()
            raise RuntimeError("openbox did not start")
        # On a busy machine the tray now and then does not come up; a second
        # one is tried before giving up.
        for attempt in range(2):
            trayer = subprocess.Popen(
                ["trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
                 "--height", "24", "--expand", "false", "--SetDockType", "true"],
                env=self.env(), stdout=log, stderr=log)
            self.processes.append(trayer)
            if wait_until(self.tray_window, 10):
                return self
            trayer.kill()
            trayer.wait()
            self.processes.remove(trayer)
        self.stop()
        raise RuntimeError("trayer did not start")

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.processes = []
        if self.log is not None:
            self.log.close()
            self.log = None

    def env(self):
        return {"DISPLAY": self.display, "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8",
                "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
                "HOME": self.workdir}

    def run(self, args):
        result = subprocess.run(args, env=self.env(), capture_output=True, text=True)
        return result.stdout

    def xdotool(self, *args):
        return self.run(["xdotool", *args])

    def tray_window(self):
        for line in self.xdotool("search", "--onlyvisible", "--class", "trayer").split():
            return line
        return None

    def pixels(self, window):
        """The window's pixels as the screen shows them, row by row: the
        server keeps its screen in an XWD file (-fbdir)."""
        import struct
        info = self.run(["xwininfo", "-id", window])
        values = {key: int(re.search(rf"{key}:\s+(-?\d+)", info).group(1))
                  for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width",
                              "Height")}
        with open(os.path.join(self.workdir, "Xvfb_screen0"), "rb") as source:
            data = source.read()
        header = struct.unpack(">25I", data[:100])
        header_size, bytes_per_line, ncolors = header[0], header[12], header[19]
        bits_per_pixel = header[11]
        start = header_size + ncolors * 12
        step = bits_per_pixel // 8
        left, top = values["Absolute upper-left X"], values["Absolute upper-left Y"]
        rows = []
        for y in range(top, top + values["Height"]):
            line = start + y * bytes_per_line
            rows.append(data[line + left * step:line + (left + values["Width"]) * step])
        return rows

    def windows_in_tray(self):
        tray = self.tray_window()
        if tray is None:
            return []
        tree = self.run(["xwininfo", "-id", tray, "-tree"])
        found = []
        for match in re.finditer(r"^\s+(0x[0-9a-f]+) \"tallyclock\"", tree, re.M):
            info = self.run(["xwininfo", "-id", match.group(1)])
            if "IsViewable" in info:
                found.append(match.group(1))
        return found


class PrivateBus:
    """A D-Bus daemon of the test's own as the program's session bus: it
    allows everything and activates nothing."""

    def __init__(self, workdir):
        self.dir = tempfile.mkdtemp(prefix="bus-", dir=workdir)
        config = os.path.join(self.dir, "bus.conf")
        with open(config, "w") as out:
            out.write(
                '<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"'
                ' "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">\n'
                f"<busconfig><type>session</type><listen>unix:dir={self.dir}</listen>"
                "<auth>EXTERNAL</auth><policy context=\"default\"><allow user=\"*\"/>"
                "<allow own=\"*\"/><allow send_destination=\"*\"/>"
                "<allow receive_sender=\"*\"/></policy></busconfig>\n")
        self.process = subprocess.Popen(
            ["dbus-daemon", "--nofork", f"--config-file={config}", "--print-address=1"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.address = self.process.stdout.readline().strip()
        if not self.address:
            self.stop()
            raise RuntimeError("dbus-daemon did not start")

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(5)
        self.process.stdout.close()


class FakeNotifications:
    """The tests' notification service on a private bus; each Notify call is
    one JSON line in its log."""

    def __init__(self, program, bus, workdir):
        self.log = os.path.join(workdir, "notifications.jsonl")
        env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=bus.address)
        self.process = subprocess.Popen([program, self.log], env=env, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True)
        if self.process.stdout.readline().strip() != "ready":
            self.stop()
            raise RuntimeError("the notification service did not start")

    def calls(self):
        import json
        if not os.path.exists(self.log):
            return []
        with open(self.log, encoding="utf-8") as source:
            return [json.loads(line) for line in source if line.strip()]

    def closed(self):
        """The ids the program closed, in order."""
        path = self.log + ".closed"
        if not os.path.exists(path):
            return []
        with open(path) as source:
            return [int(line) for line in source if line.strip()]

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(5)
        self.process.stdout.close()


class App:
    """One run of the program from a folder of its own, with its profile
    beside it."""

    def __init__(self, session, binary, folder, sections, bus=None, opener_exit=0):
        self.session = session
        self.folder = folder
        # An installed layout: the program with its profile beside it, and
        # the manual where the program looks for it.
        program_dir = os.path.join(folder, "bin")
        os.makedirs(program_dir, exist_ok=True)
        self.binary = os.path.join(program_dir, "tallyclock")
        # The command and the window program it starts, side by side.
        for source, target in ((binary, self.binary), (binary + "-gui", self.binary + "-gui")):
            if not os.path.exists(target):
                try:
                    os.link(source, target)
                except OSError:
                    shutil.copy2(source, target)
        manual = os.path.join(folder, "share", "tallyclock", "help")
        os.makedirs(manual, exist_ok=True)
        with open(os.path.join(manual, "index.html"), "w") as out:
            out.write("<html><body>Tallyclock</body></html>\n")
        self.profile_path = os.path.join(program_dir, "tallyclock.ini")
        write_profile(self.profile_path, sections)
        self.opened = os.path.join(folder, "opened.txt")
        if os.path.exists(self.opened):
            os.remove(self.opened)
        fake_bin = os.path.join(folder, "desktop-bin")
        os.makedirs(fake_bin, exist_ok=True)
        # The desktop's opener, recording what it was asked to open.
        opener = os.path.join(fake_bin, "xdg-open")
        with open(opener, "w") as out:
            out.write(f'#!/bin/sh\necho "$@" >> "{self.opened}"\nexit {opener_exit}\n')
        os.chmod(opener, 0o755)
        runtime = os.path.join(folder, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        env = session.env()
        env.update({
            "QT_QPA_PLATFORM": "xcb",
            "XDG_CONFIG_HOME": os.path.join(folder, "config"),
            "XDG_RUNTIME_DIR": runtime,
            "DBUS_SESSION_BUS_ADDRESS": (bus.address if bus is not None
                                         else "unix:path=" + os.path.join(folder, "no-bus")),
            "DBUS_SYSTEM_BUS_ADDRESS": "unix:path=" + os.path.join(folder, "no-system-bus"),
            "PATH": fake_bin + ":" + env["PATH"],
            "HOME": folder,
        })
        self.env = env
        self.log_path = os.path.join(folder, "program.log")
        self.log = open(self.log_path, "wb")
        self.process = subprocess.Popen([self.binary], env=env, cwd=folder,
                                        stdout=self.log, stderr=self.log)
        self.pid = str(self.process.pid)
        self.main = None

    # windows

    def windows(self, name, visible=True):
        args = ["search", "--all"] + (["--onlyvisible"] if visible else []) + [
            "--pid", self.pid, "--name", name]
        return self.session.xdotool(*args).split()

    def wait_window(self, title, timeout=5, visible=True):
        found = wait_until(lambda: self.windows(f"^{re.escape(title)}$", visible), timeout)
        return found[0] if found else None

    def find_main(self, timeout=5):
        """The main window once it has been shown (a resident start creates
        it only when it is first shown)."""
        def search():
            # Not the 1x1 window that leads the program's windows.
            for window in self.windows("^Tallyclock$", visible=False):
                width = re.search(r"Width: (\d+)", self.session.run(["xwininfo", "-id", window]))
                if width and int(width.group(1)) > 100:
                    return window
            return None
        if self.main is None:
            self.main = wait_until(search, timeout)
        return self.main

    def is_viewable(self, window):
        return "IsViewable" in self.session.run(["xwininfo", "-id", window])

    def main_visible(self):
        main = self.find_main(timeout=0)
        return main is not None and self.is_viewable(main)

    def message_boxes(self):
        return [w for w in self.windows("^Tallyclock$") if w != self.main]

    def untitled(self):
        """The visible windows without a title: menus, the compact window,
        the tray icon and tool tips."""
        found = self.session.xdotool("search", "--all", "--onlyvisible", "--pid", self.pid,
                                     "--class", "^tallyclock$").split()
        in_tray = [str(int(w, 16)) for w in self.session.windows_in_tray()]
        result = []
        for window in found:
            if window in in_tray:
                continue
            props = self.session.run(["xprop", "-id", window, "WM_NAME", "_NET_WM_WINDOW_TYPE"])
            name = re.search(r"^WM_NAME(?:\(\w+\) =|:)(.*)$", props, re.M)
            if name is None or name.group(1).strip() in ("", '""', "not found."):
                result.append((window, props))
        return result

    def compact_window(self):
        for window, props in self.untitled():
            if "_NET_WM_WINDOW_TYPE_UTILITY" in props:
                return window
        return None

    def menus(self):
        found = []
        for window, props in self.untitled():
            if "UTILITY" in props or "TOOLTIP" in props:
                continue
            if "Override Redirect State: yes" in self.session.run(["xwininfo", "-id", window]):
                found.append(window)
        return found

    def tray_icon(self, timeout=3):
        found = wait_until(self.session.windows_in_tray, timeout)
        return found[0] if found else None

    def is_topmost(self, window):
        if window is None:
            return None
        return "_NET_WM_STATE_ABOVE" in self.session.run(["xprop", "-id", window,
                                                          "_NET_WM_STATE"])

    # input

    def key(self, *keys):
        # One xdotool run types them all, in order: the X server queues them
        # for the program, and while a menu is open Qt hands every key to it.
        if keys:
            self.session.xdotool("key", "--delay", "20", *keys)

    def activate(self, window):
        self.session.xdotool("windowactivate", window)
        wait_until(lambda: self.session.xdotool("getactivewindow").strip() == window, 3)

    def open_menu(self, opener, what):
        """Runs opener until a menu shows: a program that has just started
        may not have its menus yet."""
        for _ in range(3):
            opener()
            if wait_until(self.menus, 1):
                return
        raise AssertionError(f"{what} did not open")

    def main_menu(self, *keys):
        """Alt+O opens 設定等(&O); the keys are the items' mnemonics."""
        self.activate(self.main)
        self.open_menu(lambda: self.key("alt+o"), "the main menu")
        self.key(*keys)

    def tray_click(self, button):
        icon = self.tray_icon()
        if icon is None:
            raise AssertionError("no tray icon to click")
        self.session.xdotool("mousemove", "--window", icon, "11", "11", "click", str(button))

    def open_tray_menu(self):
        self.open_menu(lambda: self.tray_click(3), "the tray menu")

    def tray_menu(self, item, subitem=None):
        self.open_tray_menu()
        index = TRAY_ITEMS.index(TRAY_ALIASES.get(item, item))
        # 全PAUSE is greyed while no row can pause or restart, and the keys
        # pass over it: the items below it are counted from the bottom.
        if index <= TRAY_ITEMS.index("全PAUSE"):
            self.key(*["Down"] * (index + 1))
        else:
            self.key(*["Up"] * (len(TRAY_ITEMS) - index))
        if subitem is not None:
            self.key("Right", *["Down"] * TRAY_SUBMENU[subitem])
        self.key("Return")

    # process

    def command(self, *args, timeout=10):
        """The program started again beside the running one, with a command
        line (none: a plain second start); its exit status."""
        return subprocess.run([self.binary, *args], env=self.env, cwd=self.folder,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              timeout=timeout).returncode

    def alive(self):
        return self.process.poll() is None

    def wait_exit(self, timeout=2.0):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def send(self, signum):
        self.process.send_signal(signum)

    def profile(self):
        return read_profile(self.profile_path)

    def finish(self):
        """Ends a program a test left running, so the next one starts clean."""
        if self.alive():
            self.process.kill()
            self.process.wait()
        self.log.close()

    def log_text(self):
        with open(self.log_path, errors="replace") as source:
            return source.read()[-2000:]


def exit_text(status):
    if status is None:
        return "still running"
    if status < 0:
        return f"killed by {signal.Signals(-status).name}"
    return f"exit status {status}"


class SessionTestCase(unittest.TestCase):
    """One X session for the class; one program run per test."""

    binary = None
    session = None

    @classmethod
    def setUpClass(cls):
        cls.workdir = tempfile.mkdtemp(prefix="tallyclock-session-")
        cls.session = XSession(cls.workdir).start()
        cls.runs = 0

    @classmethod
    def tearDownClass(cls):
        cls.session.stop()
        shutil.rmtree(cls.workdir, ignore_errors=True)

    def setUp(self):
        self.app = None

    def tearDown(self):
        if self.app is not None:
            self.app.finish()

    def start(self, sections=None, resident=False, bus=None, opener_exit=0):
        if self.app is not None:
            self.app.finish()
        type(self).runs += 1
        folder = os.path.join(self.workdir, f"run{type(self).runs}")
        if sections is None:
            sections = profile_with(**({"TSR": "1"} if resident else {}))
        self.app = App(self.session, self.binary, folder, sections, bus=bus,
                       opener_exit=opener_exit)
        if not resident:
            self.assertIsNotNone(self.app.find_main(), "no main window\n" + self.app.log_text())
            self.assertTrue(wait_until(self.app.main_visible, 5), "main window not shown")
            self.app.activate(self.app.main)
        else:
            self.assertIsNotNone(self.app.tray_icon(5), "no tray icon at a resident start")
        # Menus that are not there yet are opened again (App.open_menu).
        return self.app

    def assertEndsCleanly(self, within=2.0, saved=True):
        status = self.app.wait_exit(within)
        self.assertEqual(status, 0, f"{exit_text(status)}\n{self.app.log_text()}")
        if saved:
            self.assertSelectionsSaved()

    def assertSelectionsSaved(self):
        stored = self.app.profile()["Default"]
        for key, value in SAVED_SELECTIONS.items():
            self.assertEqual(stored.get(key), value, key)

    def assertAlive(self):
        time.sleep(0.3)
        status = self.app.process.poll()
        self.assertIsNone(status, f"{exit_text(status)}\n{self.app.log_text()}")


def main():
    """Runs the calling module's tests; the program's path is the first
    argument. Exits with SKIP_CODE when no X server can start here."""
    if len(sys.argv) < 2:
        print("usage: test_*.py PATH-TO-TALLYCLOCK [unittest arguments]", file=sys.stderr)
        sys.exit(2)
    SessionTestCase.binary = os.path.abspath(sys.argv[1])
    probe_dir = tempfile.mkdtemp(prefix="tallyclock-probe-")
    try:
        probe = XSession(probe_dir)
        try:
            probe.start(server_only=True)
        except OSError as error:
            print(f"SKIPPED: no X server can start here ({error})")
            sys.exit(SKIP_CODE)
        finally:
            probe.stop()
    finally:
        shutil.rmtree(probe_dir, ignore_errors=True)
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], module="__main__", verbosity=2)
