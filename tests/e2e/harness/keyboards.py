# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""Keyboards that press keys by name, as a person presses them: XTEST's, as from a keyboard on
the X server, and mutter's, as from a keyboard on a GNOME desktop."""

import time

from gi.repository import GLib
from Xlib import X, XK
from Xlib.ext import xtest

from .waiting import wait_until

MODIFIERS = {"shift": "Shift_L", "ctrl": "Control_L", "alt": "Alt_L"}
# How long a quick person's key or button stays down, and up between two: a keyboard sends no
# two input events in the very same millisecond.
KEYSTROKE = 0.012


class Keyboard:
    """Keys by name, on a keyboard that gives send_key(name, pressed) for one key at a time."""

    def key(self, *combinations):
        """Presses and releases keys in turn, each one a name such as "space" or "shift+Tab"."""
        for combination in combinations:
            *modifiers, last = combination.split("+")
            names = [MODIFIERS[modifier] for modifier in modifiers] + [last]
            for name in names:
                self.send_key(name, True)
            for name in reversed(names):
                self.send_key(name, False)

    def hold(self, name, seconds):
        """Holds a key down, as long as a person might, and lets it go."""
        self.send_key(name, True)
        time.sleep(seconds)
        self.send_key(name, False)

    def type(self, text):
        self.key(*("space" if character == " " else character for character in text))


class XTestKeyboard(Keyboard):
    """Keys through XTEST, as from a keyboard on the X server of a screen."""

    def __init__(self, screen):
        self.screen = screen

    def send_key(self, name, pressed):
        self._fake(name, pressed)
        self.screen.display.sync()
        time.sleep(KEYSTROKE)

    def _fake(self, name, pressed):
        xtest.fake_input(self.screen.display, X.KeyPress if pressed else X.KeyRelease,
                         self.screen.keycode(name))

    def key_read_at_one_instant(self, *names):
        """Presses and releases keys in turn, all sent before the X server reads the first. The
        server stamps each key with the instant it reads it, so these bear one instant (unless a
        millisecond happens to end among them), as a person's keys do that XWayland reads at once
        after they waited for it, or for the compositor, on a busy machine."""
        for name in names:
            for pressed in (True, False):
                self._fake(name, pressed)
        self.screen.display.sync()


class MutterKeyboard(Keyboard):
    """Keys as from a person's keyboard on a GNOME desktop: sent through mutter's remote desktop
    service, they come into mutter as from a keyboard and go to the window with the focus."""

    SERVICE = "org.gnome.Mutter.RemoteDesktop"

    def __init__(self, desktop):
        self.desktop = desktop
        # Every key event sent, so that a program's reading of them can be counted against it.
        self.sent = 0
        self.session = desktop.call(self.SERVICE, "/org/gnome/Mutter/RemoteDesktop",
                                    self.SERVICE, "CreateSession", reply="(o)")[0]
        self._session_call("Start")
        # mutter brings up its virtual keyboard with the first key it is sent, and that key is
        # lost: a modifier alone does no harm.
        self.send_key("Shift_L", True)
        self.send_key("Shift_L", False)

    def _session_call(self, method, parameters=None):
        self.desktop.call(self.SERVICE, self.session, self.SERVICE + ".Session", method,
                          parameters, reply=None)

    def send_key(self, name, pressed):
        keysym = XK.string_to_keysym(name)
        if not keysym:
            raise ValueError(f"no key is named {name}")
        self._session_call("NotifyKeyboardKeysym", GLib.Variant("(ub)", (keysym, pressed)))
        self.sent += 1
        time.sleep(KEYSTROKE)


class MutterXKeyboard(MutterKeyboard):
    """mutter's keyboard, as an X server beside mutter hears it: each key goes on once the X
    server has the one before, or after half a second. XWayland stamps each key with the instant
    it reads it, so keys that a busy mutter hands on together bear one instant, as a person's
    do."""

    def __init__(self, desktop, screen):
        # The key sent as the keyboard comes up is lost, and not waited for.
        self.screen = None
        super().__init__(desktop)
        self.screen = screen

    def send_key(self, name, pressed):
        super().send_key(name, pressed)
        if self.screen is None:
            return
        # A key that mutter keeps for itself, such as alt+F4, never reaches the X server.
        wait_until(lambda: self.screen.key_down(name), until=lambda down: down == pressed,
                   seconds=0.5, every=0.002)
