#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT

"""Pobbin as a screen reader meets it: found and driven through the accessibility bus alone.

    tst_atspi.py PATH-TO-POBBIN      (run inside tests/e2e/x11-session)

Runs under Debian's own /usr/bin/python3, the one that pyatspi is installed for.
"""

import re
import subprocess
import sys
import time
from pathlib import Path

import pyatspi
from gi.repository import Gio, GLib

with open(Path(__file__).parent.parent / "replies.txt", encoding="ascii") as replies:
    REPLIES = replies.read().splitlines()

failures = 0


def expect_eq(what, expected, actual):
    global failures
    if expected == actual:
        print(f"ok: {what}")
    else:
        print(f"FAIL: {what}: expected {expected!r}, got {actual!r}", file=sys.stderr)
        failures += 1


def wait_for(condition, seconds=5.0):
    """Polls the condition, while the bus's events come in, until it gives something other than
    None or False; returns its last value."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        value = condition()
        if (value is not None and value is not False) or time.monotonic() > deadline:
            return value
        time.sleep(0.02)


def settled(value, expected):
    """The value once it is the one expected, or as it is when waiting gives up."""
    wait_for(lambda: value() == expected)
    return value()


def announce_accessibility():
    """Tells the desktop that an assistive tool is running, as a screen reader does at its start."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION)
    enabled = GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True)))
    session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                      enabled, None, Gio.DBusCallFlags.NONE, -1, None)


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def find(root, role, name):
    return pyatspi.findDescendant(root, lambda a: a.getRole() == role and a.name == name)


def showing(accessible):
    accessible.clear_cache()
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def press(button):
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press"))


def text_of(field):
    return field.queryText().getText(0, -1)


def letter_window(app):
    window = find(app, pyatspi.ROLE_DIALOG, "Complaint Letter")
    return window if window is not None and showing(window) else None


def x_windows_named(pid, name):
    found = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid),
                            "--name", f"^{name}$"], capture_output=True, text=True)
    return found.stdout.split()


def check_main_window(app, keyboard=True):
    """Finds the main window's button and field; where the session has a keyboard, the button
    has its focus."""
    window = find(app, pyatspi.ROLE_FRAME, "Pobbin")
    expect_eq("main window, a frame named Pobbin", True, window is not None)
    button = find(window or app, pyatspi.ROLE_PUSH_BUTTON, "Pobbin")
    field = find(window or app, pyatspi.ROLE_TEXT, "Reply")
    expect_eq("button Pobbin and field Reply in it", (True, True),
              (button is not None, field is not None))
    if button is None or field is None:
        return None
    expect_eq("field is editable", True, field.getState().contains(pyatspi.STATE_EDITABLE))
    if keyboard:
        expect_eq("button has the focus", True,
                  button.getState().contains(pyatspi.STATE_FOCUSED))
    return button, field


def check_presses(app, button, field):
    """Presses the button twelve times and reads the field, and what was announced, after each."""
    inserted = []

    def on_insert(event):
        if event.source.name == "Reply":
            inserted.append(event.any_data)

    pyatspi.Registry.registerEventListener(on_insert, "object:text-changed:insert")
    for number, reply in enumerate(REPLIES, start=1):
        inserted.clear()
        press(button)
        expect_eq(f"reply {number}, read", reply, settled(lambda: text_of(field), reply))
        expect_eq(f"reply {number}, announced", [reply], settled(lambda: inserted, [reply]))

    inserted.clear()
    press(button)
    letter = wait_for(lambda: letter_window(app))
    expect_eq("letter shown by the twelfth press", True, letter is not None)
    expect_eq("field after the twelfth press", "", text_of(field))
    expect_eq("nothing announced by the twelfth press", [], inserted)
    pyatspi.Registry.deregisterEventListener(on_insert, "object:text-changed:insert")
    return letter


def check_letter(pid, app, letter):
    labels = [child for child in letter if child.getRole() == pyatspi.ROLE_LABEL]
    lines = [label.name.split("\n") for label in labels]
    expect_eq("letter's labels, as their lines begin and end",
              [("Dear Sir or Madam:", "IF YOU KEEP PRESSING THIS BUTTON The Federation for "
                "Oppressed and Abused Buttons WILL FINE YOU $20."),
               ("enclosure: Message from oppressed complaintant",
                "P.S.  I will definitely attend the annual meeting ")],
              [(label[0], label[-1]) for label in lines])
    expect_eq("letter's lines, by their first words",
              [["Dear", "It", "", "IF"],
               ["enclosure:", "Dear", "As", "", "Sincerely,", "Push", "", "P.S."]],
              [[line.split(" ")[0] for line in label] for label in lines])
    expect_eq("runs of more than two spaces read out", [],
              [run for label in labels for run in re.findall("   +", label.name)])

    ok = find(letter, pyatspi.ROLE_PUSH_BUTTON, "OK")
    expect_eq("OK has the focus", True,
              ok is not None and ok.getState().contains(pyatspi.STATE_FOCUSED))
    press(ok)
    expect_eq("letter showing after OK", False, settled(lambda: showing(letter), False))
    expect_eq("letter windows on the screen after OK", [],
              settled(lambda: x_windows_named(pid, "Complaint Letter"), []))


def main():
    announce_accessibility()
    pobbin = subprocess.Popen([sys.argv[1]])
    try:
        app = wait_for(lambda: application(pobbin.pid), seconds=10)
        expect_eq("Pobbin on the accessibility bus", "Pobbin", app and app.name)
        if app is None:
            return 1
        controls = check_main_window(app)
        letter = check_presses(app, *controls) if controls else None
        if letter is not None:
            check_letter(pobbin.pid, app, letter)
    finally:
        pobbin.terminate()
        pobbin.wait()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
