#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""Pobbin as a Wayland client, through Qt's Wayland plugin: pressed through the accessibility bus,
since no X tool reaches a Wayland client, and read back there and in the protocol Pobbin speaks
to the compositor.

    tst_wayland.py PATH-TO-POBBIN      (run inside tests/e2e/wayland-session)

Runs under Debian's own /usr/bin/python3, the one that pyatspi is installed for.
"""

import os
import re
import subprocess
import sys
import tempfile

import pyatspi

# The checks a screen reader makes, as under X11.
import tst_atspi as atspi
from tst_atspi import expect_eq, find, letter_window, press, settled, showing, wait_for

# The installed desktop entry's name, by which the compositor finds Pobbin's icon and name.
APP_ID = "org.pobbin.Pobbin"
MAIN_TITLE = " "
LETTER_TITLE = "Complaint Letter"

# Requests as WAYLAND_DEBUG prints them: "[1234567.890]  -> xdg_toplevel@14.set_title(" ")".
# The time is a 32-bit count of microseconds that wraps every 72 minutes, printed seven digits
# wide before the point: a smaller count is padded with spaces.
REQUEST = re.compile(r"^\[ *[\d.]+\]  -> (\w+@\d+)\.(\w+)\((.*)\)$")


class Toplevel:
    """A window as the compositor knows it."""

    def __init__(self, objects):
        self.objects = objects  # its xdg_toplevel, xdg_surface and wl_surface
        self.title = None
        self.app_id = None
        self.configured = False
        self.drawn = False
        self.destroyed = False


def toplevels(protocol_log):
    """Every toplevel that Pobbin has made so far, in order, from its protocol log."""
    made, surfaces, live = [], {}, {}
    with open(protocol_log, encoding="utf-8", errors="replace") as log:
        for line in log:
            request = REQUEST.match(line)
            if request is None:
                continue
            target, name, args = request.groups()
            objects = re.findall(r"\w+@\d+", args)
            if name == "get_xdg_surface":
                surfaces[objects[0]] = objects[1]
            elif name == "get_toplevel":
                made.append(Toplevel({objects[0], target, surfaces[target]}))
                live.update(dict.fromkeys(made[-1].objects, made[-1]))
            elif target in live:
                toplevel = live[target]
                if name in ("set_title", "set_app_id"):
                    setattr(toplevel, name[4:], args[1:-1])
                elif name == "ack_configure":
                    toplevel.configured = True
                elif name == "attach" and objects and toplevel.configured:
                    # A buffer after the compositor's first configure puts the window on screen.
                    toplevel.drawn = True
                elif name == "destroy" and target.startswith("xdg_toplevel@"):
                    toplevel.destroyed = True
                    for key in toplevel.objects:
                        del live[key]
    return made


def shown(protocol_log):
    """The titles of the windows Pobbin has on the screen, in the order they were made."""
    return [toplevel.title for toplevel in toplevels(protocol_log)
            if toplevel.drawn and not toplevel.destroyed]


def letter_windows(app):
    app.clear_cache()
    return [window for window in app if window.name == LETTER_TITLE]


def check_letter(app, letter, protocol_log):
    """One letter window, which OK hides and the next press shows again."""
    expect_eq("windows on the screen with the letter up", [MAIN_TITLE, LETTER_TITLE],
              settled(lambda: shown(protocol_log), [MAIN_TITLE, LETTER_TITLE]))
    press(find(letter, pyatspi.ROLE_PUSH_BUTTON, "OK"))
    expect_eq("letter showing after OK", False, settled(lambda: showing(letter), False))
    expect_eq("windows on the screen after OK", [MAIN_TITLE],
              settled(lambda: shown(protocol_log), [MAIN_TITLE]))

    press(find(app, pyatspi.ROLE_PUSH_BUTTON, "Pobbin"))
    again = wait_for(lambda: letter_window(app))
    expect_eq("the same letter shown by the next press", letter.path, again and again.path)
    expect_eq("letter windows after the next press", 1, len(letter_windows(app)))
    expect_eq("windows on the screen with the letter up again", [MAIN_TITLE, LETTER_TITLE],
              settled(lambda: shown(protocol_log), [MAIN_TITLE, LETTER_TITLE]))


def main():
    atspi.announce_accessibility()
    with tempfile.TemporaryDirectory() as folder:
        protocol_log = os.path.join(folder, "protocol.log")
        with open(protocol_log, "w", encoding="utf-8") as stderr:
            environment = dict(os.environ, QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="1")
            pobbin = subprocess.Popen([sys.argv[1]], env=environment, stderr=stderr)
        try:
            app = wait_for(lambda: atspi.application(pobbin.pid), seconds=10)
            expect_eq("Pobbin on the accessibility bus", "Pobbin", app and app.name)
            if app is None:
                return 1
            expect_eq("windows on the screen at start, by title", [MAIN_TITLE],
                      settled(lambda: shown(protocol_log), [MAIN_TITLE]))
            # The headless compositor has no seat, so no window has the keyboard.
            controls = atspi.check_main_window(app, keyboard=False)
            letter = atspi.check_presses(app, *controls) if controls else None
            if letter is not None:
                check_letter(app, letter, protocol_log)
            expect_eq("app id of every window made", {APP_ID},
                      {toplevel.app_id for toplevel in toplevels(protocol_log)})
        finally:
            pobbin.terminate()
            pobbin.wait()
    return 1 if atspi.failures else 0


if __name__ == "__main__":
    sys.exit(main())
