# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""Press and read: each press of the button gives the next reply, until the letter comes."""

import pyatspi
import pytest

from harness import allowances
from harness.accessible import labels, states
from harness.design import REPLIES
from harness.desktops import DESKTOPS
from harness.waiting import wait_until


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
    letters = pobbin.wait_for_letters()
    assert len(letters) == 1, "the twelfth press did not bring up one letter"
    pobbin.press_ok(letters[0])
    assert pobbin.wait_until_no_letter() == [], "OK did not put the letter away"
    assert pobbin.read_field() == "", "what the user typed was still in the field after a press"


@pytest.mark.desktops(*DESKTOPS)
def test_replies_through_the_accessibility_bus(desktop, pobbin, accessibility):
    """Pobbin found, pressed and read through the accessibility bus alone, with each reply
    announced as it comes, as a screen reader hears of it."""
    app = pobbin.accessible
    assert "editable" in states(app.field), "the field cannot be typed into"
    if not allowances.headless_compositor_has_no_seat(desktop):
        seen = app.wait_for_state(app.button, "focused")
        assert "focused" in seen, "the button does not have the focus"

    announced = []

    def on_showing(event):
        # A notification says what its labels say, as it comes up.
        if event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
            announced.append(" ".join(label.name for label in labels(event.source)))

    accessibility.listen("object:state-changed:showing", on_showing)
    for number, reply in app.press_and_wait_for_each_reply():
        heard = wait_until(lambda: list(announced), until=lambda heard: heard == [reply])
        assert heard == [reply], f"reply {number} was not announced once as itself"
        announced.clear()

    app.press()
    assert app.wait_for_letter(), "the twelfth press did not show the letter"
    assert app.text() == "", "the field was not emptied by the twelfth press"
    assert announced == [], "the twelfth press announced something; the letter speaks for itself"
