#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Quitting by each route, and termination signals with each dialog open:
the program ends with status 0 within two seconds, its selections saved and
nothing of the open dialog stored."""

import signal

import session
from session import (ABOUT_TITLE, EDITOR_TITLE, OPTIONS_TITLE, SPEECH_TITLE, SessionTestCase,
                     profile_with, wait_until)

SIGNALS = (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)


class QuitRoutesTest(SessionTestCase):

    def test_menu_and_window_routes(self):
        with self.subTest(route="main menu 終了"):
            app = self.start()
            app.main_menu("x")  # 終了(&X)
            self.assertEndsCleanly()
        with self.subTest(route="tray 終了"):
            app = self.start()
            app.main_menu("c")  # ﾀｽｸﾄﾚｲへ(&C)
            self.assertIsNotNone(app.tray_icon(), "no tray icon")
            app.tray_menu("終了")
            self.assertEndsCleanly()
        with self.subTest(route="Alt+F4"):
            app = self.start()
            app.key("alt+F4")
            self.assertEndsCleanly()
        with self.subTest(route="Alt+F4 while closing goes to the tray, then tray 終了"):
            app = self.start(profile_with(Close="1"))
            app.key("alt+F4")
            self.assertTrue(wait_until(lambda: not app.main_visible(), 3), "window not hidden")
            self.assertIsNotNone(app.tray_icon(), "no tray icon")
            self.assertAlive()
            app.tray_menu("終了")
            self.assertEndsCleanly()

    def test_signals_without_a_dialog(self):
        for signum in SIGNALS:
            for resident in (False, True):
                with self.subTest(signal=signum.name, resident=resident):
                    app = self.start(resident=resident)
                    app.send(signum)
                    self.assertEndsCleanly()


class SignalWithDialogTest(SessionTestCase):
    """Each dialog opened as a user opens it, then each signal."""

    def open_dialog(self, which):
        app = self.app
        if which == "editor":
            app.key("ctrl+t")
            title = EDITOR_TITLE
        elif which == "options":
            app.main_menu("o", "b")  # 設定(&O) → 全般(&B)
            title = OPTIONS_TITLE
        elif which == "speech":
            app.main_menu("o", "s")  # 設定(&O) → 音声合成(&S)
            title = SPEECH_TITLE
        elif which == "about":
            app.main_menu("a")  # About(&A)
            title = ABOUT_TITLE
        else:
            # The options dialog's close box asks whether to save.
            app.main_menu("o", "b")
            dialog = app.wait_window(OPTIONS_TITLE)
            self.assertIsNotNone(dialog, "options dialog did not open")
            app.activate(dialog)
            app.key("alt+F4")
            self.assertTrue(wait_until(app.message_boxes, 3), "no message box")
            return
        self.assertIsNotNone(app.wait_window(title), f"{title} did not open")

    def check(self, which):
        for signum in SIGNALS:
            with self.subTest(signal=signum.name):
                self.start()
                self.open_dialog(which)
                before = self.app.profile()
                self.app.send(signum)
                self.assertEndsCleanly()
                # Only the selections changed: nothing the dialog holds was stored.
                after = self.app.profile()
                before["Default"].update(session.SAVED_SELECTIONS)
                self.assertEqual(after, before)

    def test_editor(self):
        self.check("editor")

    def test_options(self):
        self.check("options")

    def test_speech(self):
        self.check("speech")

    def test_about(self):
        self.check("about")

    def test_message_box(self):
        self.check("message box")


if __name__ == "__main__":
    session.main()
