# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""The letter by keys: brought up and put away from the keyboard alone, with no mouse moves and no
clicks, and the keyboard handed back to the main window each time."""

import pytest

from harness.design import REPLIES


@pytest.mark.parametrize("show, hide", [("Return", "Escape"), ("KP_Enter", "space"),
                                        ("space", "Return"), ("Return", "KP_Enter")])
def test_keys_bring_the_letter_and_put_it_away(pobbin, show, hide):
    """The letter comes up active with the focus on OK, which the same keys press, and Escape
    puts it away as OK does. Then the main window has the focus back on its button, and the next
    key is the next press, which shows the same letter again."""
    for _ in REPLIES:
        pobbin.keyboard.key("space")
    letter = None
    for time in ("first", "second"):
        # What the screen shows is read once Pobbin has handled every key, so that a key pressed
        # twice shows.
        pobbin.keyboard.key(show)
        pobbin.wait_until_caught_up()
        shown = pobbin.wait_for_letters()
        assert len(shown) == 1, f"{show} did not bring up one letter the {time} time"
        assert letter is None or shown == [letter], f"{show} brought up a second letter"
        letter = shown[0]
        assert pobbin.wait_until_active(letter) == letter, \
            f"the letter is not active once {show} has brought it up"

        pobbin.keyboard.key(hide)
        pobbin.wait_until_caught_up()
        assert pobbin.wait_until_no_letter() == [], f"{hide} did not put the letter away"
        assert pobbin.wait_until_active(pobbin.main) == pobbin.main, \
            f"the main window is not active after {hide}"
        assert pobbin.read_field_by_keys("Tab", "shift+Tab") == "", \
            f"the field was not empty with the letter put away by {hide}"
    assert pobbin.letters(visible=False) == [letter], "the keys made more than one letter"
