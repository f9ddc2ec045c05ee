# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""What wine itself does where Pobbin for Windows differs under wine from Pobbin on X11, shown
with plain windows of Windows' own (tests/windows/twowindows.cpp, built beside Pobbin.exe), with
nothing of Qt's. Each test fails once wine does what Windows does: then the test of Pobbin that
NOT_UNDER_WINE leaves off for that reason can run under wine too."""

from pathlib import Path

import pytest

from harness.waiting import stays_unchanged, wait_until

pytestmark = pytest.mark.desktops("wine")


def test_wine_activates_no_window_when_its_program_asks(desktop, program):
    """As the letter brought back from behind: the program brings its second window to the front
    and asks Windows to make it active, which Windows does for the program in front."""
    plain = desktop.processes.start("twowindows", desktop.command(
        [str(Path(program).parent / "twowindows.exe")]), desktop.env)
    screen = desktop.screen

    def window(title):
        return wait_until(lambda: screen.windows(plain.pid, title), seconds=20.0)

    [first], [second] = window("First"), window("Second")
    desktop.window_manager.activate(first)
    assert wait_until(screen.active, until=lambda active: active == first) == first, \
        "the window manager did not make the first window active"
    desktop.mouse.click(first, (20, 20))
    topmost = wait_until(screen.topmost, until=lambda topmost: topmost == second.id)
    assert topmost == second.id, "the second window did not come to the front"
    active = stays_unchanged(screen.active, seconds=2.0)
    assert active == [first], \
        f"wine now activates the window its program asks for ({active}): Pobbin's letter " \
        "brought back from behind may now be tested under wine too (NOT_UNDER_WINE)"
