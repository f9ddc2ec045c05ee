# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""Keys: Pobbin used from the keyboard alone, with no mouse moves and no clicks, so the focus is
wherever the keys and the window manager have put it. The letter by keys has a module of its own,
test_letter_keys.py."""

import pytest
from gi.repository import GLib

from harness import allowances
from harness.design import PRESS_KEYS, REPLIES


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


def test_a_key_pressed_twice_at_one_instant_presses_twice(pobbin, desktop):
    """A key pressed twice is two presses, even where the X server stamps its release and the
    second press with one instant, as XWayland does with a person's keys that it reads at once
    after they waited for the compositor on a busy machine."""
    desktop.key_read_at_one_instant("space", "space")
    assert pobbin.read_field() == REPLIES[1], \
        "Space pressed twice, its release and second press at one instant, did not press twice"


def test_the_window_managers_key_ends_pobbin(pobbin, desktop):
    try:
        pobbin.keyboard.key("alt+F4")
    except GLib.Error:
        # The keys go through mutter on GNOME's desktops.
        if not allowances.mutter_ended_on_pobbins_user_time_window(desktop):
            raise
    assert pobbin.wait_for_exit() == 0, "Pobbin did not end well once alt+F4 closed its main window"


@pytest.mark.desktops("mutter-wayland", "kwin-wayland")
def test_keys_on_a_wayland_desktop(pobbin, accessibility):
    """On GNOME's and Plasma's Wayland desktops, with keys from the compositor's own keyboard: a
    held key presses once, the keys go through the replies, and the letter comes up active, put
    away by Escape and by Return on OK, each time handing the keyboard back to the main window.
    What Pobbin shows is read once it has handled every key sent, so that a key pressed twice
    shows."""
    app, keyboard = pobbin.accessible, pobbin.keyboard
    assert "active" in app.wait_for_state(app.main, "active"), \
        "the main window is not active at start"

    keyboard.hold("Return", seconds=1.5)
    pobbin.wait_until_caught_up()
    assert app.text() == REPLIES[0], "holding Return down did not press just once"
    for number, reply in enumerate(REPLIES[1:], start=2):
        key = PRESS_KEYS[number % 3]
        keyboard.key(key)
        pobbin.wait_until_caught_up()
        said = app.text()
        assert said == reply, f"the field did not say reply {number} after {key}"

    for show, hide in [("Return", "Escape"), ("space", "Return")]:
        keyboard.key(show)
        pobbin.wait_until_caught_up()
        letter = app.wait_for_letter()
        assert letter, f"{show} did not bring up the letter"
        assert "active" in app.wait_for_state(letter, "active"), \
            f"the letter is not active once {show} has brought it up"
        keyboard.key(hide)
        pobbin.wait_until_caught_up()
        # The letter may be hidden only once the compositor has shown its last frame.
        assert "showing" not in app.wait_for_state(letter, "showing", held=False), \
            f"{hide} did not put the letter away"
        assert "active" in app.wait_for_state(app.main, "active"), \
            f"the main window is not active after {hide}"
