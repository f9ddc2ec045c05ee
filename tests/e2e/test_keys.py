# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""Keys: Pobbin used from the keyboard alone, with no mouse moves and no clicks, so the focus is
wherever the keys and the window manager have put it. The letter by keys has a module of its own,
test_letter_keys.py."""

import pytest

from harness.accessible import states
from harness.design import PRESS_KEYS, REPLIES
from harness.waiting import wait_until


def test_keys_press_the_button_and_move_between_controls(pobbin):
    """Space, Return and keypad Enter each press the focused button, once a key. Tab and
    Shift+Tab each move between the two controls, and only the button's focus lets the next key
    be a press rather than one typed into the field."""
    for number, reply in enumerate(REPLIES, start=1):
        key = PRESS_KEYS[number % 3]
        pobbin.keyboard.key(key)
        there, back = ("Tab", "shift+Tab") if number % 2 else ("shift+Tab", "Tab")
        assert pobbin.read_field_by_keys(there, back) == reply, \
            f"the field did not say reply {number} after {key}, read through {there}"


@pytest.mark.parametrize("key", PRESS_KEYS)
def test_a_held_key_presses_once(pobbin, key):
    """A key held down, long enough for the keyboard to repeat it, is one press."""
    pobbin.keyboard.hold(key, seconds=1.5)
    assert pobbin.read_field() == REPLIES[0], f"holding {key} down did not press just once"


def test_the_window_managers_key_ends_pobbin(pobbin):
    pobbin.keyboard.key("alt+F4")
    assert pobbin.exit_status() == 0, "Pobbin did not end well once alt+F4 closed its main window"


@pytest.mark.desktops("mutter-wayland")
def test_keys_on_a_wayland_desktop(accessible_pobbin):
    """On GNOME's Wayland desktop, with keys from mutter's own keyboard: a held key presses once,
    the keys go through the replies, and the letter comes up active, put away by Escape and by
    Return on OK, each time handing the keyboard back to the main window."""
    app = accessible_pobbin
    keyboard = app.keyboard

    def active(accessible, why):
        seen = wait_until(lambda: states(accessible), until=lambda seen: "active" in seen)
        assert "active" in seen, why

    active(app.main, "the main window is not active at start")
    keyboard.hold("Return", seconds=1.5)
    said = wait_until(app.text, until=lambda text: text == REPLIES[0])
    assert said == REPLIES[0], "holding Return did not give reply 1"
    for number, reply in enumerate(REPLIES[1:], start=2):
        key = PRESS_KEYS[number % 3]
        keyboard.key(key)
        said = wait_until(app.text, until=lambda text: text == reply)
        assert said == reply, f"the field did not say reply {number} after {key}"
    assert app.text() == REPLIES[-1], "holding Return down pressed more than once"

    for show, hide in [("Return", "Escape"), ("space", "Return")]:
        keyboard.key(show)
        letter = app.letter()
        assert letter, f"{show} did not bring up the letter"
        active(letter, f"the letter is not active once {show} has brought it up")
        keyboard.key(hide)
        seen = wait_until(lambda: states(letter), until=lambda seen: "showing" not in seen)
        assert "showing" not in seen, f"{hide} did not put the letter away"
        active(app.main, f"the main window is not active after {hide}")
