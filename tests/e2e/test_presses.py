# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""Press and read: each press of the button gives the next reply, until the letter comes."""

import pyatspi
import pytest

from accessible import find, has_state, labels, letter_window, press, text_of
from design import REPLIES
from desktops import DESKTOPS
from waiting import wait_until


def test_replies_by_keyboard_and_mouse(pobbin):
    # The button holds the focus from the start: Space is the first press.
    pobbin.keyboard.key("space")
    assert pobbin.read_field() == REPLIES[0], "the field did not say the first reply after Space"
    for number, reply in enumerate(REPLIES[1:], start=2):
        pobbin.press()
        assert pobbin.read_field() == reply, f"the field did not say reply {number} after a click"


def test_a_press_erases_what_was_typed(pobbin):
    pobbin.press(len(REPLIES))
    pobbin.type_into_field("typed by the user")
    pobbin.press()
    letter = pobbin.letter()
    assert letter, "the twelfth press did not bring up one letter"
    pobbin.press_ok(letter)
    assert wait_until(lambda: not pobbin.letters()), "OK did not put the letter away"
    assert pobbin.read_field() == "", "what the user typed was still in the field after a press"


@pytest.mark.desktops(*DESKTOPS)
def test_replies_through_the_accessibility_bus(desktop, accessibility, accessible_pobbin):
    """Pobbin found, pressed and read through the accessibility bus alone, with each reply
    announced as it comes, as a screen reader hears of it."""
    window = find(accessible_pobbin, pyatspi.ROLE_FRAME, "Pobbin")
    assert window, "the main window is not a frame named Pobbin"
    button = find(window, pyatspi.ROLE_PUSH_BUTTON, "Pobbin")
    field = find(window, pyatspi.ROLE_TEXT, "Reply")
    assert button and field, "the main window has no button Pobbin and field Reply"
    assert has_state(field, pyatspi.STATE_EDITABLE), "the field cannot be typed into"
    # A headless compositor has no seat, so no window there has the keyboard.
    if desktop.x11 or desktop.keyboard is not None:
        assert wait_until(lambda: has_state(button, pyatspi.STATE_FOCUSED)), \
            "the button does not have the focus"

    announced = []

    def on_showing(event):
        # A notification says what its labels say, as it comes up.
        if event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
            announced.append(" ".join(label.name for label in labels(event.source)))

    accessibility.listen("object:state-changed:showing", on_showing)
    for number, reply in enumerate(REPLIES, start=1):
        announced.clear()
        press(button)
        assert wait_until(lambda: text_of(field) == reply), f"the field did not say reply {number}"
        assert wait_until(lambda: announced == [reply]), \
            f"reply {number} was announced as {announced}, not once as itself"

    announced.clear()
    press(button)
    assert wait_until(lambda: letter_window(accessible_pobbin)), \
        "the twelfth press did not show the letter"
    assert text_of(field) == "", "the field was not emptied by the twelfth press"
    assert announced == [], "the twelfth press announced something; the letter speaks for itself"
