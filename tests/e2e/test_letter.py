# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""The letter's coming and going: the twelfth press brings it up, OK puts it away, and each
later press brings the one letter back, however it was put away."""

import re
import statistics

import pyatspi
import pytest

from accessible import find, has_state, labels, letter_window, press, showing, text_of
from design import (APP_ID, LETTER, LETTER_ENDS, LETTER_LABELS, LETTER_LINES, LETTER_TITLE, MAIN,
                    MAIN_TITLE, REPLIES, Rect)
from desktops import WAYLAND
from waiting import wait_until
from wayland import shown, toplevels

LETTER_PRESS = len(REPLIES) + 1


@pytest.fixture
def letter(pobbin):
    """The letter, brought up by the twelfth press."""
    pobbin.press(LETTER_PRESS)
    letter = pobbin.letter()
    assert letter, f"the {LETTER_PRESS}th press did not bring up one letter"
    return letter


def test_letter_comes_up_where_designed(screen, letter):
    assert wait_until(lambda: screen.client_area(letter) == LETTER), \
        "the letter's client area is not where it was designed to be"


def test_windows_keep_their_size(pobbin, screen, letter):
    """Both windows have one size, and say so: the window manager offers no resizing and no
    maximising and refuses a request to maximise, but either window can still be minimised and
    closed."""
    for window, what in ((pobbin.main, "main window"), (letter, "letter")):
        area = screen.client_area(window)
        size = (area.width, area.height)
        assert screen.size_limits(window) == (size, size), f"the {what} can be resized"
        actions = screen.allowed_actions(window)
        assert {"MINIMIZE", "CLOSE"} <= actions, f"the {what} cannot be minimised and closed"
        assert not {"RESIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"} & actions, \
            f"the window manager offers to resize or maximise the {what}"
        screen.maximise(window)
        # A window manager that maximised would have done so well within a second.
        assert not wait_until(lambda: screen.client_area(window) != area, seconds=1), \
            f"the {what} was maximised"


def test_ok_hides_the_letter_and_the_next_press_brings_it_back(pobbin, screen, letter):
    pobbin.press_ok(letter)
    assert wait_until(lambda: not screen.viewable(letter)), "OK did not hide the letter"
    assert pobbin.read_field() == "", "the field was not empty after the letter press"

    pobbin.press()
    assert wait_until(lambda: pobbin.letters() == [letter]), \
        f"the {LETTER_PRESS + 1}th press did not show the same letter again"

    # With the letter moved aside, more presses still leave exactly the one letter.
    screen.move(letter, MAIN.left + MAIN.width + 100, MAIN.top + MAIN.height + 100)
    pobbin.press(5)
    assert pobbin.letters() == [letter], "more presses left more than the one letter"
    assert pobbin.read_field() == "", "the field was not empty after more letter presses"


def put_away_minimised(pobbin, screen, letter):
    screen.minimise(letter)
    assert wait_until(lambda: screen.wm_state(letter) == "minimised"), "the letter did not minimise"


def put_away_behind(pobbin, screen, letter):
    screen.activate(pobbin.main)
    assert pobbin.active(pobbin.main), "the main window did not come in front of the letter"


def put_away_closed(pobbin, screen, letter):
    pobbin.close(letter)
    assert wait_until(lambda: not pobbin.letters()), "the window manager's key did not close it"


@pytest.mark.parametrize("put_away", [put_away_minimised, put_away_behind, put_away_closed],
                         ids=["minimised", "behind", "closed"])
def test_a_press_brings_the_letter_back_however_it_was_put_away(pobbin, screen, letter,
                                                                put_away):
    how = put_away.__name__.removeprefix("put_away_")
    place = screen.move(letter, LETTER.left + 200, LETTER.top + 100)
    put_away(pobbin, screen, letter)
    pobbin.press()
    # Closed through its frame, the letter is shown again in a new X window of its own.
    again = pobbin.letter()
    assert again, f"the letter, {how}, did not come back by the next press"
    assert wait_until(lambda: screen.wm_state(again) == "normal"), \
        f"the letter stayed {screen.wm_state(again)} after the next press"
    assert pobbin.active(again), f"the letter, {how}, was not active once back"
    assert "HIDDEN" not in screen.net_wm_state(again), f"the letter, {how}, is still hidden"
    assert screen.topmost() == again.id, f"the letter, {how}, did not come back on top"
    assert wait_until(lambda: screen.client_area(again) == place), \
        f"the letter, {how}, came back at {screen.client_area(again)}, not in its place, {place}"
    assert pobbin.letters() == [again], f"the letter, {how}, came back more than once"


def test_closing_the_main_window_ends_pobbin(pobbin, letter):
    pobbin.close(pobbin.main)
    assert pobbin.exit_status() == 0, "Pobbin did not end well once its main window was closed"


def text_lines(pixels):
    """The lines of text in a part of the screen, as (top, left) of each: rows with ink, apart
    from the background that the part's right-hand column shows."""
    background = pixels[0][-1]
    lines, previous = [], False
    for top, row in enumerate(pixels):
        ink = [x for x, colour in enumerate(row) if colour != background]
        if ink and not previous:
            lines.append([top, ink[0]])
        elif ink:
            lines[-1][1] = min(lines[-1][1], ink[0])
        previous = bool(ink)
    return lines


@pytest.mark.parametrize("label", LETTER_LABELS)
def test_letter_reads_as_a_letter_on_the_screen(screen, letter, label):
    """The letter's lines start at the left of its labels, one under another, and its blank
    lines are there, where the letter reads as a new paragraph."""
    area = screen.client_area(letter)
    box = LETTER_LABELS[label]
    # The strip right of the labels shows the window's background.
    seen = Rect(area.left + box.left, area.top + box.top, LETTER.width, box.height)
    assert wait_until(lambda: len(text_lines(screen.pixels(seen))) > 1), \
        f"{label} shows no text"
    lines = text_lines(screen.pixels(seen))
    pitch = statistics.median(b[0] - a[0] for a, b in zip(lines, lines[1:]))
    assert lines[0][0] < pitch, f"{label}'s first line does not start at its top"
    assert all(left <= 2 for _, left in lines), f"not every line of {label} starts at its left"
    blank = sum(round((b[0] - a[0]) / pitch) - 1 for a, b in zip(lines, lines[1:]))
    assert blank == LETTER_LINES[label].count(""), \
        f"{label} shows {blank} blank lines, where the letter has {LETTER_LINES[label].count('')}"


def press_for_the_letter(app, button):
    """Presses through the accessibility bus until the letter shows, one reply at a time."""
    field = find(app, pyatspi.ROLE_TEXT, "Reply")
    for number, reply in enumerate(REPLIES, start=1):
        press(button)
        assert wait_until(lambda: text_of(field) == reply), f"the field did not say reply {number}"
    press(button)
    letter = wait_until(lambda: letter_window(app))
    assert letter, f"the {LETTER_PRESS}th press did not show the letter"
    return letter


@pytest.mark.desktops("openbox")
def test_letter_through_the_accessibility_bus(desktop, accessible_pobbin):
    """The letter read out as it is laid out, line by line rather than through its long runs of
    spaces; OK has the focus, and puts the letter away."""
    button = find(accessible_pobbin, pyatspi.ROLE_PUSH_BUTTON, "Pobbin")
    letter = press_for_the_letter(accessible_pobbin, button)

    lines = [label.name.split("\n") for label in labels(letter)]
    assert [(label[0], label[-1]) for label in lines] == LETTER_ENDS, \
        "the letter's labels do not begin and end as the letter does"
    assert [[line.split(" ")[0] for line in label] for label in lines] == \
        list(LETTER_LINES.values()), "the letter's lines do not begin as the letter's do"
    assert not [run for label in labels(letter) for run in re.findall("   +", label.name)], \
        "the letter's runs of spaces are read out"

    ok = find(letter, pyatspi.ROLE_PUSH_BUTTON, "OK")
    assert ok and has_state(ok, pyatspi.STATE_FOCUSED), "OK does not have the focus"
    press(ok)
    assert wait_until(lambda: not showing(letter)), "the letter still shows after OK"
    assert wait_until(lambda: not desktop.screen.windows(accessible_pobbin.process.pid,
                                                         LETTER_TITLE)), \
        "the letter is still on the screen after OK"


@pytest.mark.desktops(*WAYLAND)
def test_letter_on_a_wayland_desktop(accessible_pobbin):
    """On a Wayland desktop too, OK hides the one letter and the next press shows it again, each
    window under the desktop entry's name."""
    app, log = accessible_pobbin, accessible_pobbin.protocol_log
    button = find(app, pyatspi.ROLE_PUSH_BUTTON, "Pobbin")
    letter = press_for_the_letter(app, button)
    both = [MAIN_TITLE, LETTER_TITLE]
    assert wait_until(lambda: shown(log) == both), \
        f"with the letter up, the windows on the screen are {shown(log)}"

    press(find(letter, pyatspi.ROLE_PUSH_BUTTON, "OK"))
    assert wait_until(lambda: not showing(letter)), "the letter still shows after OK"
    assert wait_until(lambda: shown(log) == [MAIN_TITLE]), \
        f"after OK, the windows on the screen are {shown(log)}"

    press(button)
    again = wait_until(lambda: letter_window(app))
    assert again and again.path == letter.path, "the next press did not show the same letter"
    app.clear_cache()
    assert [window.name for window in app].count(LETTER_TITLE) == 1, "there is more than one letter"
    assert wait_until(lambda: shown(log) == both), \
        f"with the letter up again, the windows on the screen are {shown(log)}"
    assert {toplevel.app_id for toplevel in toplevels(log)} == {APP_ID}, \
        "not every window carries the desktop entry's name"

    # A press hard on the heels of OK, while the letter may still be on its way out, leaves it
    # up: gone and back, or never gone. Whatever OK does comes well within a second.
    press(find(again, pyatspi.ROLE_PUSH_BUTTON, "OK"))
    press(button)
    wait_until(lambda: shown(log) != both, seconds=1)
    assert wait_until(lambda: shown(log) == both), \
        f"after OK and a press at once, the windows on the screen are {shown(log)}"
    assert not wait_until(lambda: shown(log) != both, seconds=1), \
        f"after OK and a press at once, the letter went: the windows are {shown(log)}"
