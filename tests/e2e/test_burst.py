# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""A flood of clicks: 2,000 clicks on the button as fast as the X server takes them, once the
letter is up. Every press past the eleventh is a letter press, so afterwards there is still the
one letter, and the field is empty."""

import time

import pytest
from Xlib import X
from Xlib.ext import xtest

from design import BUTTON_POINT, FIELD_POINT, MAIN, REPLIES
from waiting import wait_until

pytestmark = pytest.mark.desktops("openbox")


def burst(screen, window, point, clicks):
    """Clicks at a point of the window's client area, with no pause between the clicks: faster
    than any hand, as fast as the X server takes them."""
    area = screen.client_area(window)
    xtest.fake_input(screen.display, X.MotionNotify, x=area.left + point[0],
                     y=area.top + point[1])
    for _ in range(clicks):
        xtest.fake_input(screen.display, X.ButtonPress, 1)
        xtest.fake_input(screen.display, X.ButtonRelease, 1)
    screen.display.sync()


def busy_time(pid):
    """The processor time the process has used so far, in clock ticks."""
    with open(f"/proc/{pid}/stat") as stat:
        # The fields after the program's name, which may itself hold spaces: utime and stime
        # are the 14th and 15th of them all.
        fields = stat.read().rpartition(")")[2].split()
    return int(fields[11]) + int(fields[12])


def idle(pid, quiet=0.5):
    """A condition that holds once the process has used no processor time for a while."""
    last = [busy_time(pid), time.monotonic()]

    def check():
        now = busy_time(pid), time.monotonic()
        if now[0] != last[0]:
            last[:] = now
        return now[1] - last[1] >= quiet

    return check


def test_a_flood_of_clicks_on_the_letter(pobbin, screen):
    # These presses come one at a time: a button of Qt's may miss the first of back-to-back
    # clicks that arrive just after the pointer has jumped onto it.
    pobbin.press(len(REPLIES) + 1)
    letter = pobbin.letter()
    assert letter, "no letter came up after twelve presses"

    # The letter comes up over the button; it is moved aside, as a user would, clear of the
    # main window, so that the clicks reach the button.
    screen.move(letter, MAIN.left + MAIN.width, MAIN.bottom)
    main = screen.client_area(pobbin.main)

    def aside():
        area = screen.client_area(letter)
        return area.left >= main.left + main.width and area.top >= main.bottom

    assert wait_until(aside), "the letter could not be moved off the main window"

    burst(screen, pobbin.main, BUTTON_POINT, 2000)
    # The clicks are all answered once Pobbin goes idle: what it is still to do keeps it busy.
    assert wait_until(idle(pobbin.pid), seconds=60), "Pobbin was still busy a minute after"
    assert pobbin.process.poll() is None, "Pobbin ended during the flood of clicks"

    # Text typed into an empty field is all the field then holds.
    screen.click(pobbin.main, FIELD_POINT)
    assert pobbin.active(pobbin.main), "the main window did not get the keyboard after the clicks"
    pobbin.keyboard.type("done")
    assert pobbin.read_field() == "done", \
        "the field held more than what was typed into it after the flood of clicks"

    letters = [window.id for window in pobbin.letters(visible=False)]
    assert letters == [letter.id], f"there were {len(letters)} letters after the flood, not one"
    shown = [window.id for window in pobbin.letters()]
    assert shown == [letter.id], "the one letter was not the one on the screen after the flood"

    # And Pobbin still ends as it should.
    pobbin.close(pobbin.main)
    status = pobbin.exit_status()
    assert status is not None, "Pobbin still ran after its main window was closed"
    assert status == 0, f"Pobbin ended with status {status} once its main window was closed"
