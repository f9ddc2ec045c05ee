# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""The one way the tests wait: for what a person would see, never for a fixed time."""

import time

from gi.repository import GLib


def wait_until(condition, seconds=10.0):
    """Polls the condition until it gives a true value or the time runs out, and gives its last
    value. Events from the buses are handled while waiting."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        value = condition()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(0.02)
