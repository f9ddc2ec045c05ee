# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""Pobbin as assistive tools meet it: found, read and pressed through the accessibility bus."""

import os

import pyatspi
from gi.repository import Atspi

from .design import LETTER_TITLE, REPLIES
from .waiting import wait_until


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
        return wait_until(find, seconds=20.0)

    def listen(self, event, listener):
        pyatspi.Registry.registerEventListener(listener, event)
        self.listeners.append((listener, event))


def find(root, role, name):
    return pyatspi.findDescendant(root, lambda a: a.getRole() == role and a.name == name)


def states(accessible):
    """The object's states by name, such as "active", "focused" or "showing", as it has them
    now."""
    accessible.clear_cache()
    return {pyatspi.stateToString(state) for state in accessible.getState().getStates()}


def labels(window):
    return [child for child in window if child.getRole() == pyatspi.ROLE_LABEL]


class AccessiblePobbin:
    """Pobbin, running on a desktop, as the accessibility bus shows it: its main window with the
    button and the field, and the letter; pressed as a screen reader's user presses."""

    def __init__(self, desktop, bus, process):
        self.desktop = desktop
        self.process = process
        self.keyboard = desktop.keyboard
        # On Wayland, Pobbin's log holds the protocol it speaks to the compositor.
        self.protocol_log = desktop.processes.folder / "pobbin.log"
        self.app = bus.application(process.pid)
        assert self.app is not None, "Pobbin did not join the accessibility bus"
        assert self.app.name == "Pobbin", "Pobbin joined the accessibility bus under another name"
        self.main = find(self.app, pyatspi.ROLE_FRAME, "Pobbin")
        assert self.main, "the main window is not a frame named Pobbin"
        self.button = find(self.main, pyatspi.ROLE_PUSH_BUTTON, "Pobbin")
        self.field = find(self.main, pyatspi.ROLE_TEXT, "Reply")
        assert self.button and self.field, "the main window has no button Pobbin and field Reply"

    @property
    def pid(self):
        return self.process.pid

    def windows(self):
        """Pobbin's windows on the bus, shown or not."""
        self.app.clear_cache()
        return list(self.app)

    def letter(self):
        """The letter, once it is showing."""
        def showing():
            window = find(self.app, pyatspi.ROLE_DIALOG, LETTER_TITLE)
            return window if window is not None and "showing" in states(window) else None
        return wait_until(showing)

    def ok(self, letter):
        return find(letter, pyatspi.ROLE_PUSH_BUTTON, "OK")

    def text(self):
        """What the field says."""
        return self.field.queryText().getText(0, -1)

    def press(self, button=None):
        """Presses a button, the main window's by default, as a screen reader's user does: by
        its action."""
        action = (button or self.button).queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        action.doAction(names.index("Press"))

    def press_through_the_replies(self):
        """Presses for each reply in turn, and gives its number and the reply once the field says
        it."""
        for number, reply in enumerate(REPLIES, start=1):
            self.press()
            said = wait_until(self.text, until=lambda text: text == reply)
            assert said == reply, f"the field did not say reply {number}"
            yield number, reply

    def press_for_the_letter(self):
        """Presses through the replies, and once more for the letter; gives the letter."""
        for _ in self.press_through_the_replies():
            pass
        self.press()
        letter = self.letter()
        assert letter, f"the {len(REPLIES) + 1}th press did not show the letter"
        return letter
