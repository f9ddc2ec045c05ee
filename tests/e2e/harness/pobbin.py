# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""Pobbin, running on one of the tests' desktops, used as a person uses it: the one driver of
Pobbin, which the tests are handed by their fixtures."""

from . import allowances
from .accessible import OnTheBus
from .design import BUTTON_POINT, FIELD_POINT, LETTER_TITLE, MAIN_TITLE, OK_POINT, REPLIES
from .waiting import wait_until
from .wayland import Protocol, shown


class NoXScreen(RuntimeError):
    """Asked of Pobbin on a desktop with no X screen."""


class Pobbin:
    """Pobbin on a desktop: clicked, typed at and read back from the screen and the clipboard on
    an X desktop; on every desktop seen through the accessibility bus, when it was started with
    assistive tools about (`accessible`); and on a Wayland desktop read from the protocol it
    speaks to the compositor too (`protocol_log`).

    Whether a method waits is in its name, as everywhere in the harness. One named wait_for_...
    or wait_until_... waits until what it names has come, or its time runs out, and gives what it
    saw last, for the test to check, so that a failure shows what was seen; one that also acts
    first says so too (press_and_wait_for_letter). Every other method waits for nothing Pobbin
    does: an action returns once the X server or the compositor has its input, having waited
    only for what it acts on (the window it clicks to be shown, the window it closes to be
    active), and a reading tells how things are now. Reading the field is a reading: Pobbin
    copies it, having first caught up with all that was sent it before.

    The X screen's parts (screen, window_manager, mouse, clipboard, main, and all that clicks or
    reads the screen) are there on X desktops only, and say so when asked for on another."""

    def __init__(self, desktop, process, bus=None):
        self.desktop = desktop
        self.process = process
        self.keyboard = desktop.keyboard
        self.bus = bus
        # On Wayland, Pobbin's log holds the protocol it speaks to the compositor.
        self.protocol_log = desktop.processes.folder / "pobbin.log"
        self._main = None
        self._accessible = None
        self._protocol = None
        self._keys_sent_before = 0

    @classmethod
    def start(cls, desktop, program, *arguments, env=None, bus=None):
        """Starts Pobbin on the desktop with the arguments and environment given, and gives its
        driver at once, before its window is up. On a Wayland desktop it speaks Wayland, and
        prints the protocol into its log. The accessibility bus, where given, was joined before:
        joining it announces an assistive tool, which Qt looks for only as it starts."""
        wayland = {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DEBUG": "1"}
        env = dict(wayland if not desktop.x11 else {}, **(env or {}))
        process = desktop.start_pobbin(program, *arguments, env=env)
        return cls(desktop, process, bus)

    def stop(self):
        self.desktop.stop_pobbin(self.process)

    @property
    def pid(self):
        return self.process.pid

    def wait_until_up(self):
        """Waits until Pobbin's main window is up, as a person waits before pressing anything:
        on the screen and, where the desktop has a keyboard, active with the keyboard; then, with
        the accessibility bus, until Pobbin has joined it."""
        if self.desktop.x11:
            # Found by its process alone, whatever its title, which the tests check.
            windows = wait_until(self.windows, seconds=20.0)
            assert len(windows) == 1, \
                f"Pobbin came up with {len(windows)} windows, not its main window"
            self._main = windows[0]
            assert self.wait_until_active(self.main) == self.main, \
                "Pobbin's main window did not become active"
        else:
            # The protocol, read as it grows: how many keys Pobbin has read is counted from here.
            self._protocol = protocol = Protocol(self.protocol_log)
            self._keys_sent_before = self.keyboard.sent if self.keyboard is not None else 0
            no_seat = allowances.headless_compositor_has_no_seat(self.desktop)

            def up():
                protocol.read()
                drawn = MAIN_TITLE in shown(self.protocol_log)
                return drawn and (no_seat or protocol.focus is not None)
            assert wait_until(up, seconds=20.0), \
                "Pobbin's main window did not come up with the keyboard"
        if self.bus is not None:
            app = self.bus.wait_for_application(self.pid)
            assert app is not None, "Pobbin did not join the accessibility bus"
            self._accessible = OnTheBus(app)

    @property
    def accessible(self):
        """Pobbin as the accessibility bus shows it (harness.accessible.OnTheBus)."""
        if self._accessible is None:
            raise RuntimeError("Pobbin was started with no assistive tool about, so it is not on "
                               "the accessibility bus: a test that reads it there names the "
                               "accessibility fixture")
        return self._accessible

    # The parts of an X desktop.

    def _x(self, part):
        if not self.desktop.x11:
            raise NoXScreen(f"{self.desktop.name} has no X screen, so Pobbin has no {part}: "
                            "on a Wayland desktop, reach it through pobbin.accessible")
        return getattr(self.desktop, part)

    @property
    def screen(self):
        return self._x("screen")

    @property
    def window_manager(self):
        return self._x("window_manager")

    @property
    def mouse(self):
        return self._x("mouse")

    @property
    def clipboard(self):
        return self._x("clipboard")

    @property
    def main(self):
        """The main window on the X screen, as found when it came up."""
        self._x("screen")
        return self._main

    def windows(self, visible=True):
        """Pobbin's windows now, those on the screen only unless told otherwise."""
        return self.screen.windows(self.pid, visible=visible)

    def letters(self, visible=True):
        """The letter windows now, those on the screen only unless told otherwise."""
        return self.screen.windows(self.pid, LETTER_TITLE, visible=visible)

    def wait_for_letters(self):
        """Waits until a letter is on the screen, and gives the letters there then."""
        return wait_until(self.letters)

    def wait_until_no_letter(self):
        """Waits until no letter is on the screen, and gives the letters there last: none, once
        every letter has gone."""
        return wait_until(self.letters, until=lambda letters: not letters)

    def press(self, times=1):
        """Clicks the main window's button, one click at a time."""
        for _ in range(times):
            self.mouse.click(self.main, BUTTON_POINT)

    def press_ok(self, letter):
        self.mouse.click(letter, OK_POINT)

    def press_and_wait_for_letter(self, key=None):
        """Presses as many times as bring up the letter, by clicks or by the key given (where the
        button lies elsewhere than designed, as on a scaled screen: it has the keyboard from the
        start), then waits for the one letter, and gives it."""
        presses = len(REPLIES) + 1
        if key is None:
            # At a person's pace: a button of Qt's may miss the first of back-to-back clicks that
            # arrive just after the pointer has jumped onto it.
            self.press(presses)
        else:
            self.keyboard.key(*[key] * presses)
        letters = self.wait_for_letters()
        assert len(letters) == 1, f"the {presses}th press brought up {len(letters)} letters"
        return letters[0]

    def wait_until_active(self, window):
        """Waits for the window manager to make the window active and give it the keyboard, and
        gives the window that is active then, if any."""
        return wait_until(self.screen.active, until=lambda active: active == window)

    def close(self, window):
        """Closes a window as a person does, with the window manager's key, once it is active."""
        self.window_manager.activate(window)
        assert self.wait_until_active(window) == window, \
            "the window to close did not become active"
        self.keyboard.key("alt+F4")

    def type_into_field(self, text):
        self.mouse.click(self.main, FIELD_POINT)
        self.keyboard.type(text)

    def read_field(self):
        """Reads the field as a person would: click into it, select all and copy."""
        def copy():
            self.mouse.click(self.main, FIELD_POINT)
            self.keyboard.key("ctrl+a", "ctrl+c")
        return self._copied(copy)

    def read_field_by_keys(self, there, back):
        """Reads the field with keys only: one key moves the focus to the field, the other
        back."""
        return self._copied(lambda: self.keyboard.key(there, "ctrl+a", "ctrl+c", back))

    def _copied(self, copy):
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
        self.wait_until_caught_up()
        text = self.clipboard.text()
        return "" if text == marker else text

    # Every desktop.

    def wait_until_caught_up(self):
        """Waits until Pobbin has handled every key and click sent so far, and done all they
        asked of it: what is read next is what they left, not a state on the way there. (A press
        by the accessibility bus comes later still: OnTheBus.wait_until_let_go waits for it.)"""
        if self.desktop.x11:
            # Qt answers a ping as it reads it, and delivers the input read along with it only
            # afterwards: the answer to a second ping, asked for once the first is answered,
            # comes after that.
            self.desktop.wait_until_input_delivered()
            for _ in range(2):
                self.window_manager.ping_and_wait_for_answer(self.main)
        else:
            if self.keyboard is not None:
                self._wait_until_wayland_keys_read()
            # Qt may deliver the keys it reads in one pass of its event loop only in the next.
            # It answers the bus from its event loop too, and a call asked for once the one
            # before is answered comes in a later pass: the first answer may come in the pass
            # that read the keys, the third comes after the pass that delivered them.
            for _ in range(3):
                self.accessible.text()
        # With an assistive tool about, a key read is handed on only once the accessibility
        # registry has answered for it.
        if self.desktop.held_keys is not None:
            self.desktop.held_keys.wait_until_let_through(self.pid)

    def _wait_until_wayland_keys_read(self):
        """Waits until Pobbin has read as many key events as the compositor's keyboard has been
        sent since Pobbin came up: mutter and KWin pass every key on to the window with the
        keyboard, in turn. (A key that the compositor keeps for itself, such as alt+F4, is never
        read.)"""
        def read():
            self._protocol.read()
            return len(self._protocol.keys)
        sent = self.keyboard.sent - self._keys_sent_before
        count = wait_until(read, until=lambda count: count >= sent)
        assert count == sent, \
            f"Pobbin read {count} key events of the {sent} that the compositor was sent"

    def wait_for_exit(self, seconds=10.0):
        """Waits until Pobbin has ended by itself, and gives how it ended: None while it still
        runs."""
        return wait_until(self.process.poll, until=lambda status: status is not None,
                          seconds=seconds)
