# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""Pobbin as a blind person meets it: with the Orca screen reader running, pressed by keyboard
and once by the mouse, and judged by what Orca speaks and shows on a braille display."""

import pytest

from harness import allowances
from harness.accessible import AccessibilityBus, OnTheBus, labels, states
from harness.design import LETTER_END, LETTER_START, LETTER_TITLE, REPLIES, runs_of_spaces
from harness.desktops import EACH_FAMILY
from harness.screenreader import (BUTTON, LETTER_DIALOG, MAIN_WINDOW, NOTIFICATION, VERSION, Orca,
                                  began_before, brailled, heard_of_before_the_key, messages,
                                  speech_synthesisers, spoken)
from harness.waiting import stays_unchanged

pytestmark = [pytest.mark.desktops(*EACH_FAMILY),
              pytest.mark.usefixtures("apart_from_the_persons_orca")]


# Orca's key echo, which it speaks of itself before whatever the key brings.
KEY_ECHOES = {"space", "return", "escape"}


@pytest.fixture
def orca(desktop):
    """Orca, reading the desktop."""
    reader = Orca(desktop)
    try:
        if not reader.wait_until_ready():
            pytest.fail("Orca did not come to read the desktop:\n" + reader.report())
        yield reader
    finally:
        reader.stop()


@pytest.fixture
def pobbin(orca, pobbin):
    """Pobbin, started with Orca already reading the desktop, and what Orca said as it opened: a
    person waits to hear where they are before pressing anything."""
    pobbin.opening = spoken(orca.wait_until_heard(lambda new: f"Pobbin {BUTTON}" in spoken(new)))
    return pobbin


def without_key_echo(utterances):
    return [u for u in utterances if u not in KEY_ECHOES]


def replies_pressed(pobbin, orca):
    """Presses for each reply in turn, by Return and by Space in turn and the sixth time by the
    mouse, each time listening until the reply has been spoken and a message flashed. Gives each
    reply's number, how it was pressed, the reply and all Orca presented of it."""
    for number, reply in enumerate(REPLIES, start=1):
        if number == 6:
            how = "mouse"
            pobbin.press()
        else:
            how = "Return" if number % 2 else "space"
            pobbin.keyboard.key(how)
        heard = orca.wait_until_heard(lambda new: reply in spoken(new) and messages(new))
        yield number, how, reply, heard


def afterwards(orca, what):
    """What of a kind Orca went on to present over a second, long enough for anything late: the
    readings of it, [[]] when it presented nothing."""
    return stays_unchanged(lambda: what(orca.new()), seconds=1)


def where_the_focus_is(pobbin, desktop):
    """What the window manager and the accessibility bus say of the main window now: to tell a
    window never made active from one whose coming went unspoken. The bus is joined only then,
    so that the test hears the opening with nobody but Orca listening."""
    made = "made" if pobbin.screen.active() == pobbin.main else "not made"
    bus = AccessibilityBus(desktop)
    try:
        app = OnTheBus(bus.wait_for_application(pobbin.pid))
        return (f"the window manager has {made} it active; on the accessibility bus the window "
                f"is {sorted(states(app.main))}, its button {sorted(states(app.button))}")
    finally:
        bus.close()


def test_pobbin_opening_is_spoken(pobbin, desktop):
    opening = allowances.orca_named_the_main_window_with_its_role(pobbin.opening)
    assert opening == [MAIN_WINDOW, f"Pobbin {BUTTON}"], \
        (f"Pobbin opening was spoken as {pobbin.opening}, not as its window and focused button; "
         + where_the_focus_is(pobbin, desktop))


def test_each_reply_is_spoken_once_as_it_comes(pobbin, orca):
    for number, how, reply, heard in replies_pressed(pobbin, orca):
        said = without_key_echo(spoken(heard))
        assert said == NOTIFICATION + [reply], \
            f"reply {number}, by {how}, was spoken as {said}, not once as itself: " \
            f"{NOTIFICATION + [reply]}"
    late = afterwards(orca, spoken)
    assert late == [[]], f"Orca went on to say {late[-1]} after the last reply"


def test_each_reply_reaches_the_braille_display(pobbin, orca):
    """Each reply flashed on the braille display as it comes, and kept in Orca's history of
    messages, as its own text: a notification that Orca finds no text in reaches both blank."""
    for number, how, reply, heard in replies_pressed(pobbin, orca):
        assert reply in brailled(heard) and messages(heard) == [reply], \
            f"reply {number}, by {how}, reached braille as {brailled(heard)} and Orca's " \
            f"history as {messages(heard)}, not as itself"
    late = afterwards(orca, messages)
    assert late == [[]], f"Orca went on to flash {late[-1]} after the last reply"
    everything = orca.events()
    assert "" not in brailled(everything) + messages(everything), \
        "the braille display or Orca's history was given a blank message"


def letter_as_shown(app):
    """The letter's labels as the accessibility bus gives them, one after another."""
    letter = app.wait_for_letter()
    assert letter, "the letter is not on the accessibility bus"
    return [label.name for label in labels(letter)]


def test_letter_is_read_out_whole_and_put_away(pobbin, orca, accessibility):
    """The letter, brought up by Return and by Space and put away by Escape and by Return, read
    out whole and as it is laid out, and shown so in braille; then the button has the focus back,
    and nothing more is said."""
    # The letter comes with the press after the last reply.
    for _ in replies_pressed(pobbin, orca):
        pass
    app = pobbin.accessible

    button, main_button = f"OK {BUTTON}", f"Pobbin {BUTTON}"
    for show, hide in (("Return", "Escape"), ("space", "Return")):
        pobbin.keyboard.key(show)
        heard = orca.wait_until_heard(lambda new: button in spoken(new)
                           and any(line.endswith(button) for line in brailled(new)))
        shown = letter_as_shown(app)
        letter = " ".join(shown)
        said = without_key_echo(spoken(heard))
        # As spoken, without the full stop that ends a label.
        whole = (LETTER_DIALOG + letter.strip()).removesuffix(".")
        reading = said[0] if said else None
        cut = reading != whole and allowances.orca_read_the_letter_before_the_key(
            heard, show, reading, shown)
        if reading != whole and not cut \
                and allowances.orca_read_the_letter_from_a_cache_emptied_mid_reading(
                    orca.log(), reading, whole.removeprefix(LETTER_DIALOG)):
            # Read so, the letter is still whole in braille, and is checked as whole there.
            reading = whole
        assert len(said) == 2 and (reading == whole or cut) and said[1] == button, \
            f"the letter, by {show}, was not read out whole and then its button: {said}" \
            + (", Orca having begun to read it before the key's echo"
               if began_before(heard, LETTER_DIALOG, show.lower()) else "")
        assert reading.startswith(LETTER_DIALOG + LETTER_START) \
            and (reading.endswith(LETTER_END) or cut) and not runs_of_spaces(reading), \
            f"the letter, by {show}, was not read as it is laid out: {reading!r}"
        if cut:
            letter = reading.removeprefix(LETTER_DIALOG)

        # Braille shows the letter after the dialog's name, and last the button that has the
        # focus: Orca 43 and 51 on the letter's line, after the letter, and Orca 48 on a line of
        # its own. Where the reading was cut, braille shows what was read.
        lines = brailled(heard)
        in_braille = [line.partition(LETTER_DIALOG)[2] for line in lines
                      if LETTER_DIALOG in line]
        assert in_braille, f"the letter, by {show}, never reached the braille display"
        for line in in_braille:
            assert line.startswith(letter) and line.startswith(LETTER_START) \
                and (LETTER_END in line or cut) and not runs_of_spaces(line), \
                f"the letter, by {show}, does not read in braille as the letter does: {line!r}"
        last = button if cut else f"{letter} {button}"
        assert lines[-1] == button if VERSION == 48 else lines[-1].endswith(last), \
            f"the braille display, by {show}, did not end on the letter's OK button: {lines[-1]!r}"

        pobbin.keyboard.key(hide)
        heard = orca.wait_until_heard(lambda new: main_button in spoken(new))
        said = allowances.orca_named_the_main_window_with_its_role(
            without_key_echo(spoken(heard)))
        focus = [MAIN_WINDOW, main_button]
        assert said == focus \
            or allowances.orca_heard_the_key_after_the_letter_went(heard, said, focus) \
            or allowances.orca_took_the_main_window_at_the_key_release(
                orca.log(), said, main_button), \
            f"the letter put away by {hide} was followed by {said}, not by the button's focus" \
            + (", Orca having heard of the key only once the letter had gone"
               if heard_of_before_the_key(heard, LETTER_TITLE) else "")
        assert pobbin.wait_until_no_letter() == [], \
            f"the letter was still on the screen after {hide}"

    late = afterwards(orca, spoken)
    assert late == [[]], f"Orca went on to say {late[-1]} after the last key"
    assert speech_synthesisers() == [], \
        f"a speech synthesiser was started: {speech_synthesisers()}"
