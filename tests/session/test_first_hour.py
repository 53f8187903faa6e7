#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a new user meets in the first hour, on the real program in an X
session with a private session bus and a notification service of the
tests' own: an edit is not lost without asking, failures are told, the tray
menu shows and hides the window, and one notification lists a second's
alarms."""

import os
import re
import shutil
import tempfile
import time

import session
from session import (EDITOR_TITLE, OPTIONS_TITLE, FakeNotifications, PrivateBus,
                     SessionTestCase, profile_with, wait_until)

NOTIFY_SERVICE = os.environ.get("TALLYCLOCK_FAKE_NOTIFICATIONS", "")

COMMAND_FAILED = "ｺﾏﾝﾄﾞを実行できませんでした"
OPEN_FAILED = "ﾌｧｲﾙを開けませんでした"
HELP_FAILED = "ﾍﾙﾌﾟを開けませんでした。"
VIEW_ONLY_TITLE = "タイマー設定 － 実行中の設定は見るだけで変更できません"


def alarm(seconds, kind, text):
    return f"{seconds:06d}{kind}0000{text}"


def with_setting(name, alarms, **default_keys):
    """The base profile with one more setting, elapsed, started at start-up
    in row 0."""
    sections = profile_with(Name2=name, Select0=name, Auto="1", **default_keys)
    sections[name] = {"Type": "1", **{f"Alarm{i}": a for i, a in enumerate(alarms)}}
    return sections


class FirstHourTest(SessionTestCase):

    def setUp(self):
        super().setUp()
        if not NOTIFY_SERVICE:
            self.skipTest("TALLYCLOCK_FAKE_NOTIFICATIONS is not set")
        self.busdir = tempfile.mkdtemp(prefix="first-hour-", dir=self.workdir)
        self.bus = PrivateBus(self.busdir)
        self.notices = FakeNotifications(NOTIFY_SERVICE, self.bus, self.busdir)

    def tearDown(self):
        super().tearDown()
        self.notices.stop()
        self.bus.stop()
        shutil.rmtree(self.busdir, ignore_errors=True)

    def run_app(self, sections, **kwargs):
        return self.start(sections, bus=self.bus, **kwargs)

    def notified(self, summary, timeout=6):
        found = wait_until(
            lambda: [c for c in self.notices.calls() if c["summary"] == summary], timeout)
        return found or []

    # 1: a changed form is not dropped without asking.

    def open_row_editor(self, app, title=EDITOR_TITLE):
        app.activate(app.main)
        app.key("alt+1")  # row 1's menu
        wait_until(app.menus, 3)
        app.key("t")  # 設定確認(&T)
        editor = app.wait_window(title)
        self.assertIsNotNone(editor, f"{title} did not open")
        app.activate(editor)
        return editor

    def click_at(self, app, window, x, y):
        """A click at a place of the editor's layout, in its dialog units
        (290 by 350 for the whole dialog)."""
        info = app.session.run(["xwininfo", "-id", window])
        width = int(re.search(r"Width: (\d+)", info).group(1))
        height = int(re.search(r"Height: (\d+)", info).group(1))
        app.session.xdotool("mousemove", "--window", window, str(int(x * width / 290)),
                            str(int(y * height / 350)), "click", "1")
        time.sleep(0.2)

    def change_duration(self, app, editor, text):
        self.click_at(app, editor, 155, 88)  # the duration field
        app.key("ctrl+a")
        app.session.xdotool("type", text)
        time.sleep(0.2)

    def question(self, app):
        boxes = wait_until(app.message_boxes, 3)
        self.assertTrue(boxes, "closing asked nothing")
        app.activate(boxes[0])
        return boxes[0]

    def test_editor_asks_before_dropping_a_change(self):
        app = self.run_app(profile_with())
        editor = self.open_row_editor(app)
        self.change_duration(app, editor, "250")
        # Escape asks; Cancel stays.
        app.key("Escape")
        self.question(app)
        app.key("Escape")
        self.assertTrue(wait_until(lambda: not app.message_boxes(), 3))
        self.assertTrue(app.is_viewable(editor), "Cancel closed the editor")
        # The close box asks; No drops the change.
        app.activate(editor)
        app.key("alt+F4")
        self.question(app)
        app.key("alt+n")
        self.assertTrue(wait_until(lambda: not app.windows(f"^{EDITOR_TITLE}$"), 3))
        self.assertEqual(app.profile()["Tea"].get("Time"), "300")
        # 閉じる asks; Yes saves as 更新 does.
        editor = self.open_row_editor(app)
        self.change_duration(app, editor, "250")
        self.click_at(app, editor, 257, 335)  # 閉じる
        self.question(app)
        app.key("Return")
        self.assertTrue(wait_until(lambda: not app.windows(f"^{EDITOR_TITLE}$"), 3))
        self.assertEqual(app.profile()["Tea"].get("Time"), "250")
        self.assertAlive()

    # 6: a running row's setting is shown to look at.

    def test_running_rows_editor_says_it_only_shows(self):
        app = self.run_app(profile_with(Auto="1"))
        editor = self.open_row_editor(app, VIEW_ONLY_TITLE)
        self.change_duration(app, editor, "250")
        self.click_at(app, editor, 257, 335)  # 閉じる
        self.assertTrue(wait_until(lambda: not app.is_viewable(editor), 3))
        self.assertEqual(app.message_boxes(), [], "a view asked to save")
        self.assertEqual(app.profile()["Tea"].get("Time"), "300")

    # 2: the close-to-tray choice acts once the options are confirmed.

    def toggle_close_to_tray(self, app):
        app.main_menu("o", "b")  # 設定(&O) → 全般(&B)
        dialog = app.wait_window(OPTIONS_TITLE)
        self.assertIsNotNone(dialog, "the options dialog did not open")
        app.activate(dialog)
        # Backwards from the first field: ｷｬﾝｾﾙ, OK, the login-start box, then the
        # close-to-tray box; forwards again past the login-start box to OK.
        app.key("shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "space", "Tab", "Tab",
                "space")
        self.assertTrue(wait_until(lambda: not app.windows(f"^{OPTIONS_TITLE}$"), 3),
                        "the options dialog stayed")

    def test_close_to_tray_acts_when_confirmed(self):
        for stored, hides in (("0", True), ("1", False)):
            with self.subTest(stored_close=stored):
                app = self.run_app(profile_with(Close=stored))
                self.toggle_close_to_tray(app)
                self.assertEqual(app.profile()["Default"].get("Close"), "1" if hides else "0")
                app.activate(app.main)
                app.key("alt+F4")
                if hides:
                    self.assertTrue(wait_until(lambda: not app.main_visible(), 3))
                    self.assertAlive()
                    self.assertIsNotNone(app.tray_icon(), "no tray icon after the close box")
                else:
                    self.assertEndsCleanly(saved=False)
                app.finish()

    # 3: failures told, once per alarm.

    def test_failed_command_and_document_are_told_once(self):
        missing = "/nonexistent/tallyclock/notes.txt"
        app = self.run_app(with_setting("Bad", [
            alarm(1, "C", "tallyclock-no-such-program --now"),
            alarm(1, "C", missing),
            alarm(2, "C", "tallyclock-no-such-program --now"),
            alarm(2, "C", missing),
        ]))
        commands = self.notified(COMMAND_FAILED)
        self.assertEqual([c["body"] for c in commands], ["tallyclock-no-such-program --now"])
        documents = self.notified(OPEN_FAILED)
        self.assertEqual([c["body"] for c in documents], [missing])
        time.sleep(2)  # the second pair has fired by now
        self.assertEqual(len(self.notified(COMMAND_FAILED, 0)), 1, "told twice")
        self.assertEqual(len(self.notified(OPEN_FAILED, 0)), 1, "told twice")
        self.assertEqual(app.message_boxes(), [])
        self.assertAlive()

    def test_document_the_desktop_cannot_open_is_told(self):
        document = os.path.join(self.busdir, "report.odt")
        with open(document, "w") as out:
            out.write("x")
        # The desktop's opener finds no application: xdg-open's exit 3.
        self.run_app(with_setting("Doc", [alarm(1, "C", document)]), opener_exit=3)
        self.assertEqual([c["body"] for c in self.notified(OPEN_FAILED)], [document])

    def test_manual_that_cannot_be_opened_is_told(self):
        app = self.run_app(profile_with(), opener_exit=3)
        app.main_menu("h")  # ｵﾝﾗｲﾝﾍﾙﾌﾟ(&H)
        self.assertTrue(wait_until(lambda: os.path.exists(app.opened), 5), "nothing was opened")
        told = self.notified(HELP_FAILED)
        self.assertEqual(len(told), 1)
        self.assertIn("help/index.html", told[0]["body"])

    def test_without_notifications_a_message_box_tells(self):
        # Notifications off; then on, but no service on the bus to show them.
        for notify, service in (("0", True), ("1", False)):
            with self.subTest(notify=notify, service=service):
                if not service:
                    self.notices.stop()
                app = self.run_app(with_setting(
                    "Bad", [alarm(1, "C", "tallyclock-no-such-program x")], Notify=notify))
                self.assertTrue(wait_until(app.message_boxes, 6),
                                "no message box told the failure")
                if service:
                    self.assertEqual(self.notices.calls(), [])
                app.finish()

    # 4: the tray menu shows and hides the window and stops the sound; the
    # icon brings an open dialog forward.

    def test_tray_menu_shows_and_hides_the_window(self):
        app = self.run_app(profile_with(TSR="1"), resident=True)
        self.assertFalse(app.main_visible())
        app.tray_menu("♪Stop")
        self.assertAlive()
        self.assertFalse(app.main_visible(), "♪Stop changed the window")
        app.tray_menu("表示")
        self.assertTrue(wait_until(app.main_visible, 3), "表示 did not show the window")
        app.tray_menu("ﾀｽｸﾄﾚｲへ")
        self.assertTrue(wait_until(lambda: not app.main_visible(), 3),
                        "ﾀｽｸﾄﾚｲへ did not hide the window")
        self.assertIsNotNone(app.tray_icon())
        self.assertAlive()

    def test_tray_icon_brings_an_open_dialog_forward(self):
        # The compact window puts the icon up; its Ctrl+T opens the editor.
        app = self.run_app(profile_with())
        app.main_menu("z")  # ｻｲｽﾞ変更(&Z)
        compact = wait_until(app.compact_window, 3)
        self.assertTrue(compact, "no compact window")
        self.assertIsNotNone(app.tray_icon(), "no tray icon for the compact window")
        app.activate(compact)
        app.key("ctrl+t")
        editor = app.wait_window(EDITOR_TITLE)
        self.assertIsNotNone(editor, "the editor did not open")
        for button in (1, 3):
            with self.subTest(button=button):
                app.session.xdotool("windowminimize", "--sync", editor)
                self.assertTrue(wait_until(lambda: not app.is_viewable(editor), 3))
                app.tray_click(button)
                self.assertTrue(wait_until(lambda: app.is_viewable(editor), 3),
                                "the editor stayed hidden")
                self.assertEqual(app.menus(), [], "a menu opened under the dialog")
        self.assertAlive()

    # 5: until the first setting exists, the first row says where timers are made.

    def main_window_pixels(self, sections):
        app = self.run_app(sections)
        app.session.xdotool("mousemove", "1000", "700")  # no pointer over the window
        time.sleep(0.3)
        pixels = app.session.pixels(app.main)
        app.finish()
        return pixels

    def test_first_start_hints_in_the_first_row(self):
        # The same window twice, rows on "---" and stopped: with no setting
        # at all, and with one setting in the lists.
        first = self.main_window_pixels({"Default": {"SAPI": "0"}})
        later = self.main_window_pixels(
            {"Default": {"SAPI": "0", "Name0": "Tea"}, "Tea": {"Type": "2", "Time": "300"}})
        self.assertEqual(len(first), len(later), "the windows differ in size")
        differing = [y for y, (a, b) in enumerate(zip(first, later)) if a != b]
        self.assertTrue(differing, "the first start shows nothing more")
        # Only within the first row: the top third of the rows below the menu.
        self.assertLess(max(differing), len(first) * 2 // 3, differing)

    # 7: one notification per row lists the second's alarms, newest first.

    def test_one_notification_lists_the_alarms_of_a_second(self):
        sections = with_setting("Three", [
            alarm(2, "V", "一つ目"),
            alarm(2, "C", "true second"),
            alarm(2, "V", "三つ目{%N}"),
        ], TSR="1")
        self.run_app(sections, resident=True)
        # The notice may be shown before the second's last alarm and replaced
        # (same id) as the others join it: wait for the one that has them all.
        last = wait_until(lambda: [c for c in self.notices.calls() if c["summary"] == "Three"
                                   and all(part in c["body"]
                                           for part in ("一つ目", "true second", "三つ目"))], 8)
        self.assertTrue(last, f"no notification with every alarm: {self.notices.calls()}")
        lines = last[-1]["body"].split("\n")
        self.assertEqual(lines[0], "00：00：02")
        # Newest first; the voice text as spoken, its time put in.
        self.assertEqual(len(lines), 4, lines)
        self.assertTrue(lines[1].startswith("三つ目") and lines[1] != "三つ目{%N}", lines)
        self.assertEqual(lines[2:], ["true second", "一つ目"])
        time.sleep(0.5)
        self.assertEqual(len({c["id"] for c in self.notices.calls()
                              if c["summary"] == "Three"}), 1, "more than one notification")


if __name__ == "__main__":
    session.main()
