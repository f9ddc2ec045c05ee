# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""Keyboards that press keys by name, as a person presses them: XTEST's, as from a keyboard on
the X server, and mutter's and KWin's, as from a keyboard on a GNOME or Plasma desktop. KWin's
is a device of its fake input protocol, as is the pointer of kwin-xwayland (desktops/kwin.py)."""

import socket
import struct
import time
from pathlib import Path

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


class KWinFakeInput:
    """A device of KWin's fake input protocol of Wayland: what it sends comes into KWin as from
    a device of the person's, and goes where KWin sends such input, to a Wayland window or to
    XWayland's. The protocol is spoken here on KWin's socket directly, a request at a time."""

    INTERFACE = "org_kde_kwin_fake_input"
    # The requests used: wl_display's sync and get_registry, wl_registry's bind, and the fake
    # input's authenticate, button, pointer_motion_absolute (from its version 3) and
    # keyboard_key (from its version 4).
    SYNC, GET_REGISTRY, BIND = 0, 1, 0
    AUTHENTICATE, BUTTON, POINTER_MOTION_ABSOLUTE, KEYBOARD_KEY = 0, 2, 9, 10

    def __init__(self, desktop, reason):
        self.socket = socket.socket(socket.AF_UNIX)
        self.socket.connect(str(Path(desktop.env["XDG_RUNTIME_DIR"])
                                / desktop.env["WAYLAND_DISPLAY"]))
        self.buffer = b""
        self.next_id = 2
        self.registry = self._new_id()
        self._send(1, self.GET_REGISTRY, self._uint(self.registry))
        globals_ = {}
        self._round_trip(lambda target, opcode, body: target == self.registry and opcode == 0
                         and globals_.update([self._global(body)]))
        found = [name for name, (interface, _) in globals_.items() if interface == self.INTERFACE]
        if not found:
            raise RuntimeError(f"KWin offers no {self.INTERFACE}")
        version = min(globals_[found[0]][1], 4)
        if version < 4:
            raise RuntimeError(f"KWin's {self.INTERFACE} is of version {version}, with no keys")
        self.fake_input = self._new_id()
        self._send(self.registry, self.BIND, self._uint(found[0]) + self._string(self.INTERFACE)
                   + self._uint(version) + self._uint(self.fake_input))
        self._send(self.fake_input, self.AUTHENTICATE,
                   self._string("Pobbin's tests") + self._string(reason))
        self._round_trip()

    def close(self):
        self.socket.close()

    def sync(self):
        """Waits until KWin has handled everything sent so far: what it handed to a window is
        then on its way there."""
        self._round_trip()

    def _new_id(self):
        self.next_id += 1
        return self.next_id - 1

    @staticmethod
    def _uint(value):
        return struct.pack("=I", value)

    @staticmethod
    def _fixed(value):
        # Wayland's fixed-point number: 24 bits and 8 of a fraction.
        return struct.pack("=i", round(value * 256))

    @staticmethod
    def _string(text):
        data = text.encode() + b"\0"
        return struct.pack("=I", len(data)) + data + b"\0" * (-len(data) % 4)

    @staticmethod
    def _global(body):
        name, length = struct.unpack_from("=II", body)
        interface = body[8:8 + length - 1].decode()
        version, = struct.unpack_from("=I", body, 8 + length + (-length % 4))
        return name, (interface, version)

    def _send(self, target, opcode, body):
        self.socket.sendall(struct.pack("=II", target, (8 + len(body)) << 16 | opcode) + body)

    def _round_trip(self, each=lambda target, opcode, body: None):
        """Waits until KWin has handled every request sent so far: it answers a sync in turn.
        Each event meanwhile is handed to each; an error ends the tests' device."""
        callback = self._new_id()
        self._send(1, self.SYNC, self._uint(callback))
        self.socket.settimeout(20.0)
        while True:
            while len(self.buffer) < 8 or len(self.buffer) < self._size():
                chunk = self.socket.recv(65536)
                if not chunk:
                    raise RuntimeError("KWin closed the tests' Wayland connection")
                self.buffer += chunk
            size = self._size()
            target, word = struct.unpack_from("=II", self.buffer)
            body, self.buffer = self.buffer[8:size], self.buffer[size:]
            opcode = word & 0xFFFF
            if target == 1 and opcode == 0:
                raise RuntimeError(f"KWin refused a request of the tests' fake input: {body!r}")
            if target == callback:
                return
            each(target, opcode, body)

    def _size(self):
        return struct.unpack_from("=I", self.buffer, 4)[0] >> 16


class KWinKeyboard(KWinFakeInput, Keyboard):
    """Keys as from a person's keyboard on a Plasma desktop, through KWin's fake input: they go
    where KWin sends keys, and KWin's own shortcuts take theirs. Each key is waited for by a round
    trip, and where XWayland is to get it, until the X server has it."""

    # The keys the tests press where no X server tells the keyboard's codes, by their evdev
    # codes on a PC keyboard, the codes that KWin takes.
    EVDEV = {"Escape": 1, "Tab": 15, "Return": 28, "Control_L": 29, "Shift_L": 42, "Alt_L": 56,
             "space": 57, "F4": 62, "KP_Enter": 96,
             **{letter: code for row, first in (("qwertyuiop", 16), ("asdfghjkl", 30),
                                                ("zxcvbnm", 44))
                for code, letter in enumerate(row, start=first)}}

    def __init__(self, desktop, screen=None):
        super().__init__(desktop, "to press keys")
        self.screen = screen
        # Every key event sent, so that a program's reading of them can be counted against it.
        self.sent = 0

    def _send_key(self, name, pressed):
        """Sends the key's press or release, without waiting for KWin."""
        # The evdev code of the key: the X server's keycode, less the 8 that X adds.
        code = self.screen.keycode(name) - 8 if self.screen is not None else self.EVDEV[name]
        self._send(self.fake_input, self.KEYBOARD_KEY, self._uint(code) + self._uint(int(pressed)))

    def send_key(self, name, pressed):
        keysym = XK.string_to_keysym(name)
        if not keysym:
            raise ValueError(f"no key is named {name}")
        self._send_key(name, pressed)
        self._round_trip()
        self.sent += 1
        time.sleep(KEYSTROKE)
        if self.screen is not None:
            # A key that KWin keeps for itself, such as alt+F4, never reaches the X server.
            wait_until(lambda: self.screen.key_down(name), until=lambda down: down == pressed,
                       seconds=0.5, every=0.002)

    def key_read_at_one_instant(self, *names):
        """Presses and releases keys in turn, all sent before KWin reads the first: KWin hands
        them on to XWayland together, which stamps each with the instant it reads it, so these
        bear one instant (unless a millisecond happens to end among them), as a person's keys do
        that a busy KWin hands on at once."""
        for name in names:
            for pressed in (True, False):
                self._send_key(name, pressed)
                self.sent += 1
        self._round_trip()
