# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""The keys that a program on the accessibility bus holds back, as the bus carries them.

With an assistive tool about, Qt hands a key it has read to its window only once the bus's
registry has asked every tool listening for keys whether it takes that key, and answered; or once
a tenth of a second has gone by without an answer. Under load an answer comes later than that, or
sooner, so a key read is not yet a key handled: what the key did is seen once every such question
of the program's has been answered, and the program has handled the answers."""

import threading

from gi.repository import Gio, GLib

from .waiting import wait_until

BUS = ("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus")
# The registry's question, as a program asks it of each key.
ASKED = "NotifyListenersSync"


class HeldKeys:
    """Every key a program has asked the registry about on one accessibility bus, and which are
    answered, seen as a monitor of that bus sees its messages: in the order the bus passes them
    on."""

    def __init__(self, monitor, asker):
        """Given two connections of this process's own to the bus: one to become its monitor,
        and one to ask programs through, as a monitor may send nothing."""
        self._lock = threading.Lock()
        # The questions not yet answered, by who asked and the number of the asking message.
        self._unanswered = set()
        # How many answers each program has given each connection.
        self._answers = {}
        self._monitor = monitor
        self._monitor.add_filter(self._seen)
        self._monitor.call_sync(
            BUS[0], BUS[1], "org.freedesktop.DBus.Monitoring", "BecomeMonitor",
            GLib.Variant("(asu)", ([f"type='method_call',member='{ASKED}'", "type='method_return'",
                                    "type='error'"], 0)),
            None, Gio.DBusCallFlags.NONE, 10000, None)
        self._asker = asker
        self._names = {}

    def close(self):
        self._monitor.close_sync(None)
        self._asker.close_sync(None)

    def _seen(self, connection, message, incoming):
        """Called in the bus's own thread with each message as it comes. Everything but the bus's
        answers to the monitor's own questions is kept from the connection, which would take the
        questions of others as asked of it."""
        if not incoming or (message.get_sender() == BUS[0]
                            and message.get_destination() == connection.get_unique_name()):
            return message
        kind = message.get_message_type()
        with self._lock:
            if kind == Gio.DBusMessageType.METHOD_CALL:
                self._unanswered.add((message.get_sender(), message.get_serial()))
            else:
                self._unanswered.discard((message.get_destination(), message.get_reply_serial()))
                pair = (message.get_sender(), message.get_destination())
                self._answers[pair] = self._answers.get(pair, 0) + 1
        return None

    def _name_of(self, pid):
        """The program's unique name on the bus, by its process; None while it is not there."""
        if pid not in self._names:
            names = self._asker.call_sync(*BUS, "ListNames", None, GLib.VariantType("(as)"),
                                          Gio.DBusCallFlags.NONE, 10000, None).unpack()[0]
            for name in names:
                if not name.startswith(":"):
                    continue
                try:
                    owner = self._asker.call_sync(
                        *BUS, "GetConnectionUnixProcessID", GLib.Variant("(s)", (name,)),
                        GLib.VariantType("(u)"), Gio.DBusCallFlags.NONE, 10000, None).unpack()[0]
                except GLib.Error:
                    continue
                if owner == pid:
                    self._names[pid] = name
                    break
        return self._names.get(pid)

    def _ask(self, name):
        """Asks the program for its name, which Qt answers from its event loop, and gives how
        many answers the monitor had seen from it before."""
        before = self._answers_to_me(name)
        self._asker.call_sync(name, "/org/a11y/atspi/accessible/root",
                              "org.freedesktop.DBus.Properties", "Get",
                              GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", "Name")),
                              GLib.VariantType("(v)"), Gio.DBusCallFlags.NONE, 10000, None)
        return before

    def _answers_to_me(self, name):
        with self._lock:
            return self._answers.get((name, self._asker.get_unique_name()), 0)

    def _unanswered_from(self, name):
        with self._lock:
            return sum(1 for asker, _ in self._unanswered if asker == name)

    def wait_until_let_through(self, pid):
        """Waits until the program of that process has handled every key it has read so far:
        once the keys it read are handed on, where it holds them for the registry's answer. A
        program not on the bus holds nothing."""
        name = self._name_of(pid)
        if name is None:
            return
        # The program asked about each key it read before it answered this, so once the monitor
        # sees this answer it has seen every question. Qt shows its objects on the bus, and
        # holds keys, only while an assistive tool is about.
        try:
            before = self._ask(name)
        except GLib.Error as error:
            if "UnknownObject" in error.message:
                return
            raise
        wait_until(lambda: self._answers_to_me(name) > before)
        # An answer still due after this bound has long been given up by Qt, which then hands
        # the key on by itself.
        wait_until(lambda: self._unanswered_from(name) == 0, seconds=20.0)
        # Qt hands on the keys as it handles the answers, in a pass of its event loop, and
        # delivers them in a later pass; a question asked once the one before is answered comes
        # after that.
        for _ in range(2):
            self._ask(name)
