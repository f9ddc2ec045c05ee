# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""The tests' two ways to wait: for what a person would see, never for a fixed time; and, for
the one thing no condition can show, that nothing more happens, for a time."""

import time

from gi.repository import GLib


def _handle_bus_events():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_until(read, *, until=bool, seconds=10.0, every=0.02):
    """Reads a value until until(value) holds, a true value by default, or the time runs out, and
    gives the last value read: the test then checks that value, so a failure shows what was seen.
    Events from the buses are handled while waiting. It reads again every 20 ms, or as often as
    told where that is too coarse, as for each key of a keyboard."""
    deadline = time.monotonic() + seconds
    while True:
        _handle_bus_events()
        value = read()
        if until(value) or time.monotonic() > deadline:
            return value
        time.sleep(every)


def stays_unchanged(read, seconds):
    """Reads a value for the whole time given, and gives every value read, each once as it came:
    one value alone if nothing changed. The test checks that it is [the value that must stay].

    This is the one wait that lasts a fixed time, and must: it shows that something does not
    happen, and an absence has no moment to wait for. The time is how long what the test rules
    out would take at the most. Events from the buses are handled while waiting."""
    deadline = time.monotonic() + seconds
    seen = []
    while True:
        _handle_bus_events()
        value = read()
        if not seen or value != seen[-1]:
            seen.append(value)
        if time.monotonic() > deadline:
            return seen
        time.sleep(0.02)
