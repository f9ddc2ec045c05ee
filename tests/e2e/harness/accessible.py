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

    def wait_for_application(self, pid):
        """Waits for the program of that process to join the bus, and gives it; None if it never
        did."""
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


class OnTheBus:
    """Pobbin as the accessibility bus shows it, the part of the driver (harness.pobbin) that
    assistive tools see: its main window with the button and the field, and the letter; pressed as
    a screen reader's user presses. Its methods name their waits as the driver's do."""

    def __init__(self, app):
        """Pobbin's windows and controls, found in the program as it has joined the bus."""
        self.app = app
        assert self.app.name == "Pobbin", "Pobbin joined the accessibility bus under another name"
        self.main = find(self.app, pyatspi.ROLE_FRAME, "Pobbin")
        assert self.main, "the main window is not a frame named Pobbin"
        self.button = find(self.main, pyatspi.ROLE_PUSH_BUTTON, "Pobbin")
        self.field = find(self.main, pyatspi.ROLE_TEXT, "Reply")
        assert self.button and self.field, "the main window has no button Pobbin and field Reply"

    def windows(self):
        """Pobbin's windows on the bus, shown or not, now."""
        self.app.clear_cache()
        return list(self.app)

    def wait_for_letter(self):
        """Waits for the letter to be showing, and gives it; None if it never showed."""
        def showing():
            window = find(self.app, pyatspi.ROLE_DIALOG, LETTER_TITLE)
            return window if window is not None and "showing" in states(window) else None
        return wait_until(showing)

    def ok(self, letter):
        return find(letter, pyatspi.ROLE_PUSH_BUTTON, "OK")

    def text(self):
        """What the field says now. Pobbin answers from its event loop, in turn with what else
        it has to do."""
        return self.field.queryText().getText(0, -1)

    def wait_for_text(self, text):
        """Waits until the field says the text, and gives what it said last."""
        return wait_until(self.text, until=lambda said: said == text)

    def wait_for_state(self, accessible, state, held=True):
        """Waits until the object has the state, or with held=False has it no more, and gives the
        states it had last."""
        return wait_until(lambda: states(accessible), until=lambda seen: (state in seen) == held)

    def press(self, button=None):
        """Presses a button, the main window's by default, as a screen reader's user does: by
        its action. Pobbin carries the press out from its event loop, after the call has
        returned."""
        action = (button or self.button).queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        action.doAction(names.index("Press"))

    def wait_until_let_go(self, button=None):
        """Waits until a button pressed by its action, the main window's by default, has been
        let go, and so clicked: Pobbin holds it down for a moment, as a click would, and clicks it
        as it lets go. Gives the button's states then."""
        return self.wait_for_state(button or self.button, "pressed", held=False)

    def press_and_wait_for_each_reply(self):
        """Presses for each reply in turn, and waits until the field says it; gives its number and
        the reply once it does."""
        for number, reply in enumerate(REPLIES, start=1):
            self.press()
            said = self.wait_for_text(reply)
            assert said == reply, f"the field did not say reply {number}"
            yield number, reply

    def press_and_wait_for_letter(self):
        """Presses through the replies, waiting for each, and once more for the letter; waits for
        it, and gives it."""
        for _ in self.press_and_wait_for_each_reply():
            pass
        self.press()
        letter = self.wait_for_letter()
        assert letter, f"the {len(REPLIES) + 1}th press did not show the letter"
        return letter
