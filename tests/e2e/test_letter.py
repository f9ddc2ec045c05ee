# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""The letter's coming and going: the twelfth press brings it up, OK puts it away, and each
later press brings the one letter back, however it was put away."""

import re
import statistics

import pytest

from accessible import labels, states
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
    letters = wait_until(pobbin.letters)
    assert len(letters) == 1, f"the {LETTER_PRESS}th press did not bring up one letter"
    return letters[0]


def test_letter_comes_up_where_designed(screen, letter):
    area = wait_until(lambda: screen.client_area(letter), until=lambda area: area == LETTER)
    assert area == LETTER, "the letter's client area is not where it was designed to be"


def test_windows_keep_their_size(pobbin, screen, window_manager, letter):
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
        window_manager.maximise(window)
        # A window manager that maximised would have done so well within a second.
        after = wait_until(lambda: screen.client_area(window), until=lambda now: now != area,
                           seconds=1.0)
        assert after == area, f"the {what} was maximised"


def test_ok_hides_the_letter_and_the_next_press_brings_it_back(pobbin, screen, window_manager,
                                                               letter):
    pobbin.press_ok(letter)
    viewable = wait_until(lambda: screen.viewable(letter), until=lambda viewable: not viewable)
    assert not viewable, "OK did not hide the letter"
    assert pobbin.read_field() == "", "the field was not empty after the letter press"

    pobbin.press()
    letters = wait_until(pobbin.letters, until=lambda letters: letters == [letter])
    assert letters == [letter], f"the {LETTER_PRESS + 1}th press did not show the same letter again"

    # With the letter moved aside, more presses still leave exactly the one letter.
    window_manager.move(letter, MAIN.left + MAIN.width + 100, MAIN.top + MAIN.height + 100)
    pobbin.press(5)
    assert pobbin.letters() == [letter], "more presses left more than the one letter"
    assert pobbin.read_field() == "", "the field was not empty after more letter presses"


def put_away_minimised(pobbin, letter):
    pobbin.window_manager.minimise(letter)
    state = wait_until(lambda: pobbin.screen.wm_state(letter),
                       until=lambda state: state == "minimised")
    assert state == "minimised", "the letter did not minimise"


def put_away_behind(pobbin, letter):
    pobbin.window_manager.activate(pobbin.main)
    assert pobbin.active(pobbin.main) == pobbin.main, \
        "the main window did not come in front of the letter"


def put_away_closed(pobbin, letter):
    pobbin.close(letter)
    left = wait_until(pobbin.letters, until=lambda letters: not letters)
    assert left == [], "the window manager's key did not close it"


@pytest.mark.parametrize("put_away", [put_away_minimised, put_away_behind, put_away_closed],
                         ids=["minimised", "behind", "closed"])
def test_a_press_brings_the_letter_back_however_it_was_put_away(pobbin, screen, window_manager,
                                                                letter, put_away):
    how = put_away.__name__.removeprefix("put_away_")
    place = window_manager.move(letter, LETTER.left + 200, LETTER.top + 100)
    put_away(pobbin, letter)
    pobbin.press()
    # Closed through its frame, the letter is shown again in a new X window of its own.
    letters = wait_until(pobbin.letters)
    assert len(letters) == 1, f"the letter, {how}, did not come back by the next press"
    again = letters[0]
    state = wait_until(lambda: screen.wm_state(again), until=lambda state: state == "normal")
    assert state == "normal", f"the letter, {how}, did not come back to a normal state"
    assert pobbin.active(again) == again, f"the letter, {how}, was not active once back"
    assert "HIDDEN" not in screen.net_wm_state(again), f"the letter, {how}, is still hidden"
    assert screen.topmost() == again.id, f"the letter, {how}, did not come back on top"
    area = wait_until(lambda: screen.client_area(again), until=lambda area: area == place)
    assert area == place, f"the letter, {how}, did not come back in its place"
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
    lines = wait_until(lambda: text_lines(screen.pixels(seen)), until=lambda lines: len(lines) > 1)
    assert len(lines) > 1, f"{label} shows no more than one line of text"
    pitch = statistics.median(b[0] - a[0] for a, b in zip(lines, lines[1:]))
    assert lines[0][0] < pitch, f"{label}'s first line does not start at its top"
    assert all(left <= 2 for _, left in lines), f"not every line of {label} starts at its left"
    blank = sum(round((b[0] - a[0]) / pitch) - 1 for a, b in zip(lines, lines[1:]))
    assert blank == LETTER_LINES[label].count(""), \
        f"{label} shows {blank} blank lines, where the letter has {LETTER_LINES[label].count('')}"


@pytest.mark.desktops("openbox")
def test_letter_through_the_accessibility_bus(screen, accessible_pobbin):
    """The letter read out as it is laid out, line by line rather than through its long runs of
    spaces; OK has the focus, and puts the letter away."""
    app = accessible_pobbin
    letter = app.press_for_the_letter()

    lines = [label.name.split("\n") for label in labels(letter)]
    assert [(label[0], label[-1]) for label in lines] == LETTER_ENDS, \
        "the letter's labels do not begin and end as the letter does"
    assert [[line.split(" ")[0] for line in label] for label in lines] == \
        list(LETTER_LINES.values()), "the letter's lines do not begin as the letter's do"
    runs = [run for label in labels(letter) for run in re.findall("   +", label.name)]
    assert runs == [], "the letter's runs of spaces are read out"

    ok = app.ok(letter)
    assert ok, "the letter has no OK button"
    assert "focused" in states(ok), "OK does not have the focus"
    app.press(ok)
    seen = wait_until(lambda: states(letter), until=lambda seen: "showing" not in seen)
    assert "showing" not in seen, "the letter still shows after OK"
    windows = wait_until(lambda: screen.windows(app.pid, LETTER_TITLE),
                         until=lambda windows: not windows)
    assert windows == [], "the letter is still on the screen after OK"


@pytest.mark.desktops(*WAYLAND)
def test_letter_on_a_wayland_desktop(accessible_pobbin):
    """On a Wayland desktop too, OK hides the one letter and the next press shows it again, each
    window under the desktop entry's name."""
    app, log = accessible_pobbin, accessible_pobbin.protocol_log

    def on_screen(titles):
        return wait_until(lambda: shown(log), until=lambda shown: shown == titles)

    letter = app.press_for_the_letter()
    both = [MAIN_TITLE, LETTER_TITLE]
    assert on_screen(both) == both, "with the letter up, the windows on the screen are not both"

    app.press(app.ok(letter))
    seen = wait_until(lambda: states(letter), until=lambda seen: "showing" not in seen)
    assert "showing" not in seen, "the letter still shows after OK"
    assert on_screen([MAIN_TITLE]) == [MAIN_TITLE], \
        "after OK, the windows on the screen are not the main window alone"

    app.press()
    again = app.letter()
    assert again, "the next press did not show the letter again"
    assert again.path == letter.path, "the next press showed another letter"
    names = [window.name for window in app.windows()]
    assert names.count(LETTER_TITLE) == 1, "there is not one letter"
    assert on_screen(both) == both, \
        "with the letter up again, the windows on the screen are not both"
    app_ids = {toplevel.app_id for toplevel in toplevels(log)}
    assert app_ids == {APP_ID}, "not every window carries the desktop entry's name"
