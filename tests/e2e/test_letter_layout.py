# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""The letter as it is laid out: where it comes up, the one size it keeps, and its lines, as the
screen shows them and as the accessibility bus reads them out."""

import statistics

import pytest

from harness.accessible import labels
from harness import allowances
from harness.design import LETTER, MAIN, LETTER_LABELS, LETTER_LINES, Rect, runs_of_spaces
from harness.desktops import EACH_FAMILY
from harness.waiting import stays_unchanged, wait_until


def test_letter_comes_up_where_designed(screen, letter):
    area = wait_until(lambda: screen.client_area(letter), until=lambda area: area == LETTER)
    assert area == LETTER, "the letter's client area is not where it was designed to be"


def test_windows_keep_their_size(desktop, pobbin, screen, window_manager, letter):
    """Both windows have one size, and say so: the window manager offers no resizing and no
    maximising and refuses a request to maximise, but either window can still be minimised and
    closed."""
    for window, what, designed in ((pobbin.main, "main window", MAIN), (letter, "letter", LETTER)):
        area = screen.client_area(window)
        size = (area.width, area.height)
        assert screen.size_limits(window) == (size, size) \
            or allowances.window_manager_gives_windows_a_least_height(
                desktop, screen, window, area, designed), f"the {what} can be resized"
        actions = screen.allowed_actions(window)
        assert {"MINIMIZE", "CLOSE"} <= actions, f"the {what} cannot be minimised and closed"
        assert not {"RESIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"} & actions, \
            f"the window manager offers to resize or maximise the {what}"
        window_manager.maximise(window)
        # A window manager that maximised would have done so well within a second.
        areas = stays_unchanged(lambda: screen.client_area(window), seconds=1.0)
        assert areas == [area], f"the {what} was maximised: it went {areas}"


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
    # The window manager may still be placing the letter as it comes up: KWin was seen to have it
    # at 0,0 a moment first.
    area = wait_until(lambda: screen.client_area(letter), until=lambda area: area == LETTER)
    box = LETTER_LABELS[label]
    # The strip right of the labels shows the window's background.
    part = Rect(box.left, box.top, LETTER.width, box.height)
    seen = Rect(area.left + part.left, area.top + part.top, part.width, part.height)
    # The window manager may bring the letter in scaled or faded.
    shown = wait_until(lambda: screen.shows(letter, part))
    assert shown, f"the screen does not show {label} as Pobbin draws it"
    lines = wait_until(lambda: text_lines(screen.pixels(seen)), until=lambda lines: len(lines) > 1)
    assert len(lines) > 1, f"{label} shows no more than one line of text"
    pitch = statistics.median(b[0] - a[0] for a, b in zip(lines, lines[1:]))
    assert lines[0][0] < pitch, f"{label}'s first line does not start at its top"
    assert all(left <= 2 for _, left in lines), f"not every line of {label} starts at its left"
    blank = sum(round((b[0] - a[0]) / pitch) - 1 for a, b in zip(lines, lines[1:]))
    assert blank == LETTER_LINES[label].count(""), \
        f"{label} shows {blank} blank lines, where the letter has {LETTER_LINES[label].count('')}"


@pytest.mark.desktops(*EACH_FAMILY)
def test_letter_through_the_accessibility_bus(pobbin, accessibility):
    """The letter read out as it is laid out, line by line rather than through its long runs of
    spaces; OK has the focus, and puts the letter away."""
    app = pobbin.accessible
    letter = app.press_and_wait_for_letter()

    lines = [label.name.split("\n") for label in labels(letter)]
    assert lines == list(LETTER_LINES.values()), "the letter's labels do not read as the letter does"
    runs = [run for label in labels(letter) for run in runs_of_spaces(label.name)]
    assert runs == [], "the letter's runs of spaces are read out"

    ok = app.ok(letter)
    assert ok, "the letter has no OK button"
    assert "focused" in app.wait_for_state(ok, "focused"), "OK does not have the focus"
    app.press(ok)
    seen = app.wait_for_state(letter, "showing", held=False)
    assert "showing" not in seen, "the letter still shows after OK"
    assert pobbin.wait_until_no_letter() == [], "the letter is still on the screen after OK"
