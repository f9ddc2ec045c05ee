# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""The one way the tests wait: for what a person would see, never for a fixed time."""

import time

from gi.repository import GLib


def wait_until(read, *, until=bool, seconds=10.0):
    """Reads a value until until(value) holds, a true value by default, or the time runs out, and
    gives the last value read: the test then checks that value, so a failure shows what was seen.
    Events from the buses are handled while waiting."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        value = read()
        if until(value) or time.monotonic() > deadline:
            return value
        time.sleep(0.02)
