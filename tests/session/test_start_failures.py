#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Display variables that are set but unusable end the program with the
start-up failure message and status 1, as a missing display does."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest


def free_display_number(start=199):
    """A display number with no server behind it on this machine."""
    number = start
    while os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
        number += 1
    return number


class StartFailureTest(unittest.TestCase):
    binary = None

    def run_with(self, **variables):
        folder = tempfile.mkdtemp(prefix="tallyclock-start-")
        self.addCleanup(shutil.rmtree, folder, True)
        runtime = os.path.join(folder, "runtime")
        os.mkdir(runtime, 0o700)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": folder,
               "XDG_CONFIG_HOME": os.path.join(folder, "config"), "XDG_RUNTIME_DIR": runtime,
               "LANG": "C.UTF-8"}
        env.update(variables)
        result = subprocess.run([self.binary], env=env, capture_output=True, text=True,
                                timeout=20)
        return result, folder

    def test_unusable_display_variables(self):
        cases = [
            {"DISPLAY": f":{free_display_number()}"},
            {"DISPLAY": f":{free_display_number()}", "QT_QPA_PLATFORM": "xcb"},
            {"WAYLAND_DISPLAY": "tallyclock-no-such-compositor"},
        ]
        for variables in cases:
            with self.subTest(**variables):
                result, folder = self.run_with(**variables)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn("tallyclock: no display to open a window on", result.stderr)
                self.assertIn("xvfb-run", result.stderr)
                self.assertFalse(os.path.exists(os.path.join(folder, "config", "tallyclock")),
                                 "a profile was written")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print("usage: test_start_failures.py PATH-TO-TALLYCLOCK", file=sys.stderr)
        sys.exit(2)
    StartFailureTest.binary = os.path.abspath(sys.argv[1])
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)
