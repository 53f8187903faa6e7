#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program's notifications when it ends: by every route that runs
its shutdown it closes each one it posted, so none stays on screen with
buttons that reach a program that is gone. On a private session bus with the
tests' notification service."""

import os
import shutil
import signal
import tempfile

import session
from session import FakeNotifications, PrivateBus, SessionTestCase, profile_with, wait_until

NOTIFY_SERVICE = os.environ.get("TALLYCLOCK_FAKE_NOTIFICATIONS", "")


class NoticeEndTest(SessionTestCase):

    def setUp(self):
        super().setUp()
        if not NOTIFY_SERVICE:
            self.skipTest("TALLYCLOCK_FAKE_NOTIFICATIONS is not set")

    def run_and_end(self, route, end):
        busdir = tempfile.mkdtemp(prefix="notice-end-", dir=self.workdir)
        bus = PrivateBus(busdir)
        notices = FakeNotifications(NOTIFY_SERVICE, bus, busdir)
        try:
            # Resident: no window of the program is active, so each row's
            # alarm is told in a notification of its own.
            sections = profile_with(TSR="1", Auto="1", Select1="Tea")
            sections["Tea"] = {"Type": "1", "Alarm0": "000001C0000true"}
            sections["Egg"] = {"Type": "1", "Alarm0": "000001C0000true"}
            app = self.start(sections, resident=True, bus=bus)
            posted = wait_until(lambda: {c["id"] for c in notices.calls()}
                                if len({c["id"] for c in notices.calls()}) >= 2 else None, 8)
            self.assertTrue(posted, f"{route}: no notifications: {notices.calls()}")
            end(app)
            self.assertEndsCleanly(within=5, saved=False)
            self.assertEqual(set(wait_until(notices.closed, 3)), posted, route)
        finally:
            notices.stop()
            bus.stop()
            shutil.rmtree(busdir, ignore_errors=True)

    def test_every_end_withdraws_the_notifications(self):
        routes = [("--quit", lambda app: app.command("--quit")),
                  ("tray 終了", lambda app: app.tray_menu("終了"))]
        routes += [(s.name, lambda app, s=s: app.send(s))
                   for s in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)]
        for route, end in routes:
            with self.subTest(route=route):
                self.run_and_end(route, end)


if __name__ == "__main__":
    session.main()
