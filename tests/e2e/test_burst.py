# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""A flood of clicks: 2,000 clicks on the button as fast as the X server takes them, once the
letter is up. Every press past the eleventh is a letter press, so afterwards there is still the
one letter, and the field is empty."""

import time

import pytest

from harness.design import BUTTON_POINT, FIELD_POINT
from harness.desktops import EACH_FAMILY
from harness.waiting import wait_until

pytestmark = pytest.mark.desktops(*EACH_FAMILY)


def busy_time(pid):
    """The processor time the process has used so far, in clock ticks."""
    with open(f"/proc/{pid}/stat") as stat:
        # The fields after the program's name, which may itself hold spaces: utime and stime
        # are the 14th and 15th of them all.
        fields = stat.read().rpartition(")")[2].split()
    return int(fields[11]) + int(fields[12])


def quiet_for(pid):
    """A reading of how long the process has used no processor time, in seconds."""
    last = [busy_time(pid), time.monotonic()]

    def read():
        now = busy_time(pid), time.monotonic()
        if now[0] != last[0]:
            last[:] = now
        return now[1] - last[1]

    return read


def test_a_flood_of_clicks_on_the_letter(pobbin, screen, window_manager):
    letter = pobbin.press_and_wait_for_letter()

    # The letter comes up over the button; it is moved aside, as a user would, clear of the
    # main window, so that the clicks reach the button: below it, where it stands.
    main = screen.client_area(pobbin.main)
    window_manager.move_and_wait_until_settled(letter, main.left + main.width, main.bottom)

    def aside(area):
        return area.left >= main.left + main.width and area.top >= main.bottom

    area = wait_until(lambda: screen.client_area(letter), until=aside)
    assert aside(area), f"the letter could not be moved off the main window, at {main}"

    # Faster than any hand, as fast as the X server takes them.
    pobbin.mouse.click(pobbin.main, BUTTON_POINT, 2000, paced=False)
    # The clicks are all answered once Pobbin goes idle: what it is still to do keeps it busy.
    quiet = wait_until(quiet_for(pobbin.pid), until=lambda quiet: quiet >= 0.5, seconds=60.0)
    assert quiet >= 0.5, "Pobbin was still busy a minute after"
    assert pobbin.process.poll() is None, "Pobbin ended during the flood of clicks"
    # Each click asked the window manager to make the main window active, and each press the
    # letter, and a busy window manager may still be working through those asks once Pobbin is
    # idle, handing the keyboard back and forth: a click into the field meanwhile, while Pobbin
    # holds its main window active, asks for nothing, and the letter's asks then come after it.
    # A person waits for the windows to stop changing, the letter in front, before clicking on.
    # Pobbin answers in turn, after all it asked of the X server; the window manager next, after
    # all it was asked; and Pobbin again, once it has heard which window has the keyboard.
    pobbin.wait_until_caught_up()
    window_manager.wait_until_caught_up()
    pobbin.wait_until_caught_up()

    # Text typed into an empty field is all the field then holds.
    pobbin.mouse.click(pobbin.main, FIELD_POINT)
    assert pobbin.wait_until_active(pobbin.main) == pobbin.main, \
        "the main window did not get the keyboard after the clicks"
    pobbin.keyboard.type("done")
    assert pobbin.read_field() == "done", \
        "the field held more than what was typed into it after the flood of clicks"

    assert pobbin.letters(visible=False) == [letter], "there was not one letter after the flood"
    assert pobbin.letters() == [letter], \
        "the one letter was not the one on the screen after the flood"

    # And Pobbin still ends as it should.
    pobbin.close(pobbin.main)
    assert pobbin.wait_for_exit() == 0, "Pobbin did not end well once its main window was closed"
