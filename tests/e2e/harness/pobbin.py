# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""Pobbin on an X screen, used as a person uses it: clicked and typed at, and read back from what
the screen and the clipboard show."""

from .design import BUTTON_POINT, FIELD_POINT, LETTER_TITLE, OK_POINT
from .waiting import wait_until


class Pobbin:
    def __init__(self, desktop, process):
        self.desktop = desktop
        self.process = process
        self.screen = desktop.screen
        self.window_manager = desktop.window_manager
        self.mouse = desktop.mouse
        self.clipboard = desktop.clipboard
        self.keyboard = desktop.keyboard
        # Found by its process alone, whatever its title, which the tests check.
        shown = wait_until(self.windows, seconds=20.0)
        assert len(shown) == 1, f"Pobbin came up with {len(shown)} windows, not its main window"
        self.main = shown[0]
        # A person waits for the window to be up and active before pressing anything.
        assert self.active(self.main) == self.main, "Pobbin's main window did not become active"

    @property
    def pid(self):
        return self.process.pid

    def windows(self, visible=True):
        """Pobbin's windows, those on the screen only unless told otherwise."""
        return self.screen.windows(self.pid, visible=visible)

    def letters(self, visible=True):
        """The letter windows, those on the screen only unless told otherwise."""
        return self.screen.windows(self.pid, LETTER_TITLE, visible=visible)

    def press(self, times=1):
        """Clicks the main window's button, one click at a time."""
        for _ in range(times):
            self.mouse.click(self.main, BUTTON_POINT)

    def press_ok(self, letter):
        self.mouse.click(letter, OK_POINT)

    def active(self, window):
        """Waits for the window manager to make the window active and give it the keyboard, and
        gives the window that is active then, if any."""
        return wait_until(self.screen.active, until=lambda active: active == window)

    def copied(self, copy):
        """What reaches the clipboard when a field's text is copied the way given. Copying from
        an empty field leaves the clipboard as it was, so it first holds a marker for the empty
        text."""
        marker = "<nothing copied>"
        self.clipboard.set_text(marker)
        held = wait_until(self.clipboard.text, until=lambda text: text == marker)
        assert held == marker, "the clipboard took no text"
        copy()
        # Once Pobbin has caught up with the keys, what it copied is on the clipboard, and a
        # marker still there is an empty field.
        self.caught_up()
        text = self.clipboard.text()
        return "" if text == marker else text

    def caught_up(self):
        """Waits until Pobbin has handled every key and click sent so far, and done all they
        asked of it. Qt answers a ping as it reads it, and delivers the input read along with it
        only afterwards: the answer to a second ping, asked for once the first is answered,
        comes after that."""
        self.desktop.input_delivered()
        for _ in range(2):
            self.window_manager.ping(self.main)

    def read_field(self):
        """Reads the field as a person would: click into it, select all and copy."""
        def copy():
            self.mouse.click(self.main, FIELD_POINT)
            self.keyboard.key("ctrl+a", "ctrl+c")
        return self.copied(copy)

    def read_field_by_keys(self, there, back):
        """Reads the field with keys only: one key moves the focus to the field, the other
        back."""
        return self.copied(lambda: self.keyboard.key(there, "ctrl+a", "ctrl+c", back))

    def type_into_field(self, text):
        self.mouse.click(self.main, FIELD_POINT)
        self.keyboard.type(text)

    def close(self, window):
        """Closes a window as a person does, with the window manager's key."""
        self.window_manager.activate(window)
        assert self.active(window) == window, "the window to close did not become active"
        self.keyboard.key("alt+F4")

    def exit_status(self, seconds=10.0):
        """How Pobbin ended, once it has ended by itself; None while it still runs."""
        return wait_until(self.process.poll, until=lambda status: status is not None,
                          seconds=seconds)
