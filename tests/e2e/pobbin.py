# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""Pobbin on an X screen, used as a person uses it: clicked and typed at, and read back from what
the screen and the clipboard show."""

from design import BUTTON_POINT, FIELD_POINT, LETTER_TITLE, MAIN_TITLE, OK_POINT
from waiting import wait_until


class Pobbin:
    def __init__(self, desktop, process, screen):
        self.desktop = desktop
        self.process = process
        self.screen = screen
        self.keyboard = desktop.keyboard
        main = wait_until(lambda: screen.windows(process.pid, MAIN_TITLE), seconds=20)
        assert main, "Pobbin's main window did not come up"
        self.main = main[0]
        # A person waits for the window to be up and active before pressing anything.
        assert self.active(self.main), "Pobbin's main window did not become active"

    @property
    def pid(self):
        return self.process.pid

    def letters(self, visible=True):
        """The letter windows, those on the screen only unless told otherwise."""
        return self.screen.windows(self.pid, LETTER_TITLE, visible=visible)

    def letter(self):
        """The one letter window on the screen, once it is there."""
        shown = wait_until(self.letters)
        return shown[0] if len(shown) == 1 else None

    def press(self, times=1):
        """Clicks the main window's button, one click at a time."""
        for _ in range(times):
            self.screen.click(self.main, BUTTON_POINT)

    def press_ok(self, letter):
        self.screen.click(letter, OK_POINT)

    def active(self, window):
        """Whether the window manager has made the window active and given it the keyboard."""
        return wait_until(lambda: self.screen.active() == window.id)

    def copied(self, copy):
        """What reaches the clipboard when a field's text is copied the way given. Copying from
        an empty field leaves the clipboard as it was, so it first holds a marker for the empty
        text."""
        marker = "<nothing copied>"
        self.screen.set_clipboard(marker)
        assert wait_until(lambda: self.screen.clipboard() == marker), "the clipboard took no text"
        copy()
        # The copy reaches the clipboard a moment after the keys; an empty field is given that
        # moment to prove it has nothing.
        wait_until(lambda: self.screen.clipboard() != marker, seconds=2)
        text = self.screen.clipboard()
        return "" if text == marker else text

    def read_field(self):
        """Reads the field as a person would: click into it, select all and copy."""
        def copy():
            self.screen.click(self.main, FIELD_POINT)
            self.keyboard.key("ctrl+a", "ctrl+c")
        return self.copied(copy)

    def type_into_field(self, text):
        self.screen.click(self.main, FIELD_POINT)
        self.keyboard.type(text)

    def close(self, window):
        """Closes a window as a person does, with the window manager's key."""
        self.screen.activate(window)
        assert self.active(window), "the window to close did not become active"
        self.keyboard.key("alt+F4")

    def exit_status(self, seconds=10):
        """How Pobbin ended, once it has ended by itself; None while it still runs."""
        wait_until(lambda: self.process.poll() is not None, seconds)
        return self.process.poll()
