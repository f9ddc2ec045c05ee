# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""The letter's coming and going: the twelfth press brings it up, OK puts it away, and each
later press brings the one letter back, however it was put away. How it is laid out has a module
of its own, test_letter_layout.py."""

import pytest

from harness.design import APP_ID, LETTER, LETTER_TITLE, MAIN, MAIN_TITLE, REPLIES
from harness.desktops import WAYLAND
from harness.waiting import stays_unchanged, wait_until
from harness.wayland import shown, toplevels


def test_ok_hides_the_letter_and_the_next_press_brings_it_back(pobbin, screen, window_manager,
                                                               letter):
    pobbin.press_ok(letter)
    viewable = wait_until(lambda: screen.viewable(letter), until=lambda viewable: not viewable)
    assert not viewable, "OK did not hide the letter"
    assert pobbin.read_field() == "", "the field was not empty after the letter press"

    pobbin.press()
    letters = wait_until(pobbin.letters, until=lambda letters: letters == [letter])
    assert letters == [letter], f"the {len(REPLIES) + 2}th press did not show the same letter again"

    # With the letter moved aside, more presses still leave exactly the one letter, once Pobbin
    # has handled them all.
    window_manager.move_and_wait_until_settled(letter, MAIN.left + MAIN.width + 100,
                                               MAIN.top + MAIN.height + 100)
    pobbin.press(5)
    pobbin.wait_until_caught_up()
    assert pobbin.letters(visible=False) == [letter], "more presses made more than the one letter"
    assert pobbin.letters() == [letter], "the one letter did not stay on the screen"
    assert pobbin.read_field() == "", "the field was not empty after more letter presses"


def put_away_minimised(pobbin, letter):
    pobbin.window_manager.minimise(letter)
    state = wait_until(lambda: pobbin.screen.wm_state(letter),
                       until=lambda state: state == "minimised")
    assert state == "minimised", "the letter did not minimise"


def put_away_behind(pobbin, letter):
    pobbin.window_manager.activate(pobbin.main)
    assert pobbin.wait_until_active(pobbin.main) == pobbin.main, \
        "the main window did not come in front of the letter"


def put_away_closed(pobbin, letter):
    pobbin.close(letter)
    assert pobbin.wait_until_no_letter() == [], "the window manager's key did not close it"


@pytest.mark.parametrize("put_away", [put_away_minimised, put_away_behind, put_away_closed],
                         ids=["minimised", "behind", "closed"])
def test_a_press_brings_the_letter_back_however_it_was_put_away(pobbin, screen, window_manager,
                                                                letter, put_away):
    how = put_away.__name__.removeprefix("put_away_")
    place = window_manager.move_and_wait_until_settled(letter, LETTER.left + 200, LETTER.top + 100)
    put_away(pobbin, letter)
    pobbin.press()
    # Closed through its frame, the letter is shown again in a new X window of its own.
    letters = pobbin.wait_for_letters()
    assert len(letters) == 1, f"the letter, {how}, did not come back by the next press"
    again = letters[0]
    state = wait_until(lambda: screen.wm_state(again), until=lambda state: state == "normal")
    assert state == "normal", f"the letter, {how}, did not come back to a normal state"
    assert pobbin.wait_until_active(again) == again, f"the letter, {how}, was not active once back"
    assert "HIDDEN" not in screen.net_wm_state(again), f"the letter, {how}, is still hidden"
    assert screen.topmost() == again.id, f"the letter, {how}, did not come back on top"
    area = wait_until(lambda: screen.client_area(again), until=lambda area: area == place)
    assert area == place, f"the letter, {how}, did not come back in its place"
    assert pobbin.letters() == [again], f"the letter, {how}, came back more than once"


def test_the_letter_comes_back_where_it_was_put_away(pobbin, screen, window_manager, letter):
    """However the letter was put away, it comes back just where it stood: at its designed place,
    and where a person moved it, time after time."""
    ways = {"OK": pobbin.press_ok, "Escape": lambda letter: pobbin.keyboard.key("Escape"),
            "its frame's close key": pobbin.close}
    place = LETTER
    for moved in (False, True):
        if moved:
            place = window_manager.move_and_wait_until_settled(letter, 400, 300)
        for how, put_away in ways.items():
            assert pobbin.wait_until_active(letter) == letter, "the letter was not active"
            put_away(letter)
            assert pobbin.wait_until_no_letter() == [], f"{how} did not put the letter away"
            assert pobbin.wait_until_active(pobbin.main) == pobbin.main, \
                f"the main window was not active once {how} had put the letter away"
            pobbin.press()
            letters = pobbin.wait_for_letters()
            assert len(letters) == 1, f"the letter, put away by {how}, did not come back"
            letter = letters[0]
            area = wait_until(lambda: screen.client_area(letter), until=lambda area: area == place)
            assert area == place, f"the letter, put away by {how}, did not come back where it stood"


def test_closing_the_main_window_ends_pobbin(pobbin, letter):
    pobbin.close(pobbin.main)
    assert pobbin.wait_for_exit() == 0, "Pobbin did not end well once its main window was closed"


@pytest.mark.desktops(*WAYLAND)
def test_letter_on_a_wayland_desktop(pobbin, accessibility):
    """On a Wayland desktop too, OK hides the one letter and the next press shows it again, each
    window under the desktop entry's name."""
    app, log = pobbin.accessible, pobbin.protocol_log

    def on_screen(titles):
        return wait_until(lambda: shown(log), until=lambda shown: shown == titles)

    letter = app.press_and_wait_for_letter()
    both = [MAIN_TITLE, LETTER_TITLE]
    assert on_screen(both) == both, "with the letter up, the windows on the screen are not both"

    app.press(app.ok(letter))
    seen = app.wait_for_state(letter, "showing", held=False)
    assert "showing" not in seen, "the letter still shows after OK"
    assert on_screen([MAIN_TITLE]) == [MAIN_TITLE], \
        "after OK, the windows on the screen are not the main window alone"

    app.press()
    again = app.wait_for_letter()
    assert again, "the next press did not show the letter again"
    assert again.path == letter.path, "the next press showed another letter"
    names = [window.name for window in app.windows()]
    assert names.count(LETTER_TITLE) == 1, "there is not one letter"
    assert on_screen(both) == both, \
        "with the letter up again, the windows on the screen are not both"
    app_ids = {toplevel.app_id for toplevel in toplevels(log)}
    assert app_ids == {APP_ID}, "not every window carries the desktop entry's name"

    # A press hard on the heels of OK, while the letter may still be on its way out. OK hides the
    # letter and the press shows it again, or the press keeps it up as it waits to be hidden:
    # either way it is up once both are done, and stays. First the letter takes the keyboard,
    # where the desktop has one, as it does once up: a window that loses the keyboard lets its
    # button go at once, though a press by its action still clicks once its moment is up, after
    # the wait below for both to be done.
    if pobbin.keyboard is not None:
        assert "active" in app.wait_for_state(again, "active"), \
            "the letter brought back is not active"
    ok = app.ok(again)
    app.press(ok)
    app.press()
    for button, what in ((ok, "OK"), (app.button, "the press")):
        assert "pressed" not in app.wait_until_let_go(button), f"{what} was never let go"
    assert on_screen(both) == both, \
        "after OK and a press at once, the windows on the screen are not both"
    # Whatever else OK would do comes well within a second.
    went = stays_unchanged(lambda: shown(log), seconds=1)
    assert went == [both], f"after OK and a press at once, the windows on the screen went {went}"
