#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every tray-menu command, with the tray icon added for the compact window
and with the icon already showing (resident start)."""

import os
import signal

import session
from session import (ABOUT_TITLE, EDITOR_TITLE, OPTIONS_TITLE, SPEECH_TITLE, SessionTestCase,
                     wait_until)

ADDED = "icon added by the compact window"
SHOWN = "icon showing before"


class TrayMenuTest(SessionTestCase):

    def enter(self, state):
        if state == SHOWN:
            return self.start(resident=True)
        app = self.start()
        app.main_menu("z")  # ｻｲｽﾞ変更(&Z)
        self.assertTrue(wait_until(app.compact_window, 3), "no compact window")
        self.assertIsNotNone(app.tray_icon(), "no tray icon for the compact window")
        self.assertTrue(wait_until(lambda: not app.main_visible(), 3), "main window still shown")
        return app

    def endBySignal(self):
        self.assertAlive()
        self.app.send(signal.SIGTERM)
        self.assertEndsCleanly()

    def test_exit(self):
        for state in (ADDED, SHOWN):
            with self.subTest(state=state):
                app = self.enter(state)
                app.tray_menu("終了")
                self.assertEndsCleanly()
                app.finish()

    def test_compact_window_toggle(self):
        with self.subTest(state=ADDED):
            app = self.enter(ADDED)
            app.tray_menu("ｻｲｽﾞ変更")
            self.assertAlive()
            self.assertTrue(wait_until(lambda: app.compact_window() is None, 3))
            self.assertTrue(wait_until(app.main_visible, 3), "main window not back")
            # Closing gives back the icon that opening added.
            self.assertTrue(wait_until(lambda: not app.session.windows_in_tray(), 3))
            self.endBySignal()
            app.finish()
        with self.subTest(state=SHOWN):
            app = self.enter(SHOWN)
            app.tray_menu("ｻｲｽﾞ変更")
            self.assertTrue(wait_until(app.compact_window, 3), "no compact window")
            self.assertFalse(app.main_visible())
            app.tray_menu("ｻｲｽﾞ変更")
            self.assertAlive()
            self.assertTrue(wait_until(app.main_visible, 3), "main window not shown")
            self.assertIsNotNone(app.tray_icon(), "the icon went with the compact window")
            self.endBySignal()
            app.finish()

    def test_dialogs(self):
        dialogs = [(("ﾀｲﾏｰ設定",), EDITOR_TITLE), (("設定", "全般"), OPTIONS_TITLE),
                   (("設定", "音声合成"), SPEECH_TITLE), (("About",), ABOUT_TITLE)]
        for state in (ADDED, SHOWN):
            for item, title in dialogs:
                with self.subTest(state=state, dialog=title):
                    app = self.enter(state)
                    app.tray_menu(*item)
                    self.assertIsNotNone(app.wait_window(title), f"{title} did not open")
                    self.endBySignal()
                    app.finish()

    def test_switches_and_rows(self):
        for state in (ADDED, SHOWN):
            with self.subTest(state=state):
                app = self.enter(state)
                if state == SHOWN:
                    # The stacking is read from the main window, shown by a click.
                    app.tray_click(1)
                    self.assertTrue(wait_until(app.main_visible, 3))
                # The compact window follows the switch while the main window is hidden.
                window = app.compact_window() if state == ADDED else app.find_main()
                topmost = app.is_topmost(window)
                app.tray_menu("最前面")
                self.assertTrue(wait_until(lambda: app.is_topmost(window) != topmost, 3),
                                "最前面 did not change the stacking")
                for item in ("音声", "全Start", "全PAUSE", "全PAUSE", "全Start"):
                    app.tray_menu(item)
                    self.assertAlive()
                self.endBySignal()
                app.finish()

    def test_help_opens_the_manual(self):
        for state in (ADDED, SHOWN):
            with self.subTest(state=state):
                app = self.enter(state)
                app.tray_menu("ｵﾝﾗｲﾝﾍﾙﾌﾟ")
                self.assertTrue(wait_until(lambda: os.path.exists(app.opened), 5),
                                "nothing was opened")
                with open(app.opened) as opened:
                    self.assertIn("help/index.html", opened.read())
                self.endBySignal()
                app.finish()

    def test_left_click_shows_the_window(self):
        with self.subTest(state=ADDED):
            app = self.enter(ADDED)
            app.tray_click(1)
            self.assertAlive()
            self.assertIsNotNone(app.compact_window(), "the compact window went away")
            self.assertFalse(app.main_visible(), "the main window came instead")
            self.endBySignal()
            app.finish()
        with self.subTest(state=SHOWN):
            app = self.enter(SHOWN)
            app.tray_click(1)
            self.assertTrue(wait_until(app.main_visible, 3), "main window not shown")
            self.assertIsNotNone(app.tray_icon(), "the icon went on a left click")
            app.main_menu("c")  # 閉じる(&C)
            self.assertTrue(wait_until(lambda: not app.main_visible(), 3))
            self.assertIsNotNone(app.tray_icon())
            self.endBySignal()
            app.finish()

    def test_menu_dismissed_or_interrupted(self):
        for state in (ADDED, SHOWN):
            with self.subTest(state=state, end="Escape"):
                app = self.enter(state)
                app.open_tray_menu()
                app.key("Escape")
                self.assertTrue(wait_until(lambda: not app.menus(), 3))
                self.endBySignal()
                app.finish()
            with self.subTest(state=state, end="SIGTERM with the menu open"):
                app = self.enter(state)
                app.open_tray_menu()
                app.send(signal.SIGTERM)
                self.assertEndsCleanly()
                app.finish()

    def test_compact_row_menu(self):
        app = self.enter(ADDED)
        compact = app.compact_window()

        def row_menu(key):
            # Row 0's display fills the compact window's first row.
            app.open_menu(lambda: app.session.xdotool("mousemove", "--window", compact, "20",
                                                      "10", "click", "3"), "the row menu")
            app.key(key)
            self.assertTrue(wait_until(lambda: not app.menus(), 3), "the row menu stayed")

        # Start, PAUSE, *Restart*, STOP, each through the row's own menu.
        for key in ("s", "p", "p", "s"):
            row_menu(key)
            self.assertAlive()
        self.assertIsNotNone(app.compact_window())
        row_menu("t")  # 設定確認(&T): the editor on the row's setting
        self.assertIsNotNone(app.wait_window(EDITOR_TITLE), "the editor did not open")
        # The shutdown closes the compact window under the editor's loop.
        app.send(signal.SIGTERM)
        self.assertEndsCleanly()


if __name__ == "__main__":
    session.main()
