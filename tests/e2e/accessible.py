# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""Pobbin as assistive tools meet it: found, read and pressed through the accessibility bus."""

import os

import pyatspi
from gi.repository import Atspi

from waiting import wait_until


class AccessibilityBus:
    """This process's link to one desktop's accessibility bus, as a screen reader has it."""

    def __init__(self, desktop):
        # The tests join each desktop's bus in turn, so they name it directly rather than
        # through a session bus that the library would look up once only.
        os.environ["AT_SPI_BUS_ADDRESS"] = desktop.a11y_address
        desktop.announce_screen_reader()
        self.listeners = []

    def close(self):
        for listener, event in self.listeners:
            pyatspi.Registry.deregisterEventListener(listener, event)
        Atspi.exit()
        del os.environ["AT_SPI_BUS_ADDRESS"]

    def application(self, pid):
        """The program of that process, once it has joined the bus."""
        def find():
            for app in pyatspi.Registry.getDesktop(0):
                if app is not None and app.get_process_id() == pid:
                    return app
            return None
        return wait_until(find, seconds=20)

    def listen(self, event, listener):
        pyatspi.Registry.registerEventListener(listener, event)
        self.listeners.append((listener, event))


def find(root, role, name):
    return pyatspi.findDescendant(root, lambda a: a.getRole() == role and a.name == name)


def has_state(accessible, state):
    accessible.clear_cache()
    return accessible.getState().contains(state)


def showing(accessible):
    return has_state(accessible, pyatspi.STATE_SHOWING)


def press(button):
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press"))


def text_of(field):
    return field.queryText().getText(0, -1)


def letter_window(app):
    """The letter, once it is showing."""
    window = find(app, pyatspi.ROLE_DIALOG, "Complaint Letter")
    return window if window is not None and showing(window) else None


def labels(window):
    return [child for child in window if child.getRole() == pyatspi.ROLE_LABEL]
