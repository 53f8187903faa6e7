#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Asked to show itself while the compact window holds the running displays
(--show, a second start, a click on the tray icon), the program brings the
compact window forward and keeps the main window hidden: the main window
never shows its rows without their displays."""

import shutil
import tempfile

import session
from session import PrivateBus, SessionTestCase, profile_with, wait_until


class CompactShowTest(SessionTestCase):

    def setUp(self):
        super().setUp()
        self.busdir = tempfile.mkdtemp(prefix="compact-show-", dir=self.workdir)
        self.bus = PrivateBus(self.busdir)

    def tearDown(self):
        super().tearDown()
        self.bus.stop()
        shutil.rmtree(self.busdir, ignore_errors=True)

    def assertCompactInFront(self, app, route):
        self.assertTrue(wait_until(app.compact_window, 3), f"{route}: no compact window")
        # Whatever the route did has arrived once the program answers again.
        self.assertEqual(app.command("--status"), 0, route)
        self.assertFalse(wait_until(app.main_visible, 1), f"{route}: the main window is shown")
        self.assertIsNotNone(app.compact_window(), f"{route}: the compact window went")

    def test_show_routes_bring_the_compact_window_forward(self):
        app = self.start(profile_with(Auto="1"), bus=self.bus)
        self.assertEqual(app.command("--compact"), 0)
        self.assertTrue(wait_until(lambda: not app.main_visible(), 3), "main window not hidden")
        self.assertCompactInFront(app, "--compact")
        for route in (("--show",), ()):
            with self.subTest(route=" ".join(route) or "second start"):
                self.assertEqual(app.command(*route), 0)
                self.assertCompactInFront(app, " ".join(route) or "second start")
        with self.subTest(route="tray click"):
            app.tray_click(1)
            self.assertCompactInFront(app, "tray click")
        # Closing the compact window gives the displays back; then --show
        # brings up the main window with them.
        self.assertEqual(app.command("--compact"), 0)
        self.assertTrue(wait_until(lambda: app.compact_window() is None, 3))
        self.assertEqual(app.command("--show"), 0)
        self.assertTrue(wait_until(app.main_visible, 3), "--show did not show the main window")


if __name__ == "__main__":
    session.main()
