# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""Pobbin for Windows as a Windows screen reader meets it, under wine: its windows read through
UI Automation, and each reply raised as a notification that a screen reader speaks."""

import pytest

from harness.design import LETTER_ENDS, LETTER_TITLE, REPLIES
from harness.uiautomation import (BUTTON, EDIT, LOGGED, TEXT, WINDOW, by_id, elements,
                                  notifications)
from harness.waiting import stays_unchanged, wait_until

pytestmark = pytest.mark.desktops("wine")

# The windows' automation ids, by which a tool of Windows finds them: each element's is its
# objects' names, from the application's down.
MAIN, LETTER = "QApplication.Form1", "QApplication.Form2"


@pytest.fixture
def pobbin(start_pobbin, program):
    """Pobbin with wine's log of its UI Automation calls, read once by a client, as a screen
    reader reads a program as it comes up: Qt's UI Automation raises nothing until a client has
    asked."""
    pobbin = start_pobbin(env=LOGGED)
    wait_until(lambda: elements(pobbin.desktop, program), seconds=30.0)
    return pobbin


def read(pobbin, program, until):
    """Pobbin's elements by their automation ids, read until until(them) holds."""
    return wait_until(lambda: by_id(elements(pobbin.desktop, program)), until=until,
                      seconds=20.0)


def test_a_screen_reader_reads_the_main_window_with_the_button_focused(pobbin, program):
    tree = read(pobbin, program, lambda tree: MAIN + ".Command1" in tree)
    seen = {id: (tree[id]["type"], tree[id]["name"], tree[id]["dialog"])
            for id in (MAIN, MAIN + ".Command1", MAIN + ".Text1") if id in tree}
    assert seen == {MAIN: (WINDOW, "Pobbin", False), MAIN + ".Command1": (BUTTON, "Pobbin", False),
                    MAIN + ".Text1": (EDIT, "Reply", False)}, \
        f"a screen reader reads the main window otherwise: {seen}"
    focused = [id for id, element in tree.items() if element["focused"] and element["depth"]]
    assert focused == [MAIN + ".Command1"], f"the keyboard focus is on {focused}, not the button"


def test_each_reply_is_announced_once_as_it_comes(pobbin):
    log = pobbin.desktop.processes
    for number, reply in enumerate(REPLIES, start=1):
        pobbin.press()
        heard = wait_until(lambda: notifications(log.log("pobbin")),
                           until=lambda heard: len(heard) >= number)
        assert heard == REPLIES[:number], \
            f"after {number} presses the notifications were {heard}, not one a reply in order"
    # The twelfth press brings the letter, which has no reply of its own to announce.
    pobbin.press()
    pobbin.wait_for_letters()
    late = stays_unchanged(lambda: len(notifications(log.log("pobbin"))), seconds=2.0)
    assert late == [len(REPLIES)], f"the letter came with notifications: {late}"


def test_the_letter_reads_as_a_dialog_with_its_text_and_ok_focused(pobbin, program):
    pobbin.press_and_wait_for_letter()
    tree = read(pobbin, program, lambda tree: tree.get(LETTER + ".Command1", {}).get("focused"))
    letter = tree.get(LETTER, {})
    assert (letter.get("type"), letter.get("name"), letter.get("dialog")) == \
        (WINDOW, LETTER_TITLE, True), f"the letter reads otherwise: {letter}"
    ok = tree.get(LETTER + ".Command1", {})
    assert (ok.get("type"), ok.get("name"), ok.get("focused")) == (BUTTON, "OK", True), \
        f"the letter's OK reads otherwise: {ok}"
    for label, (first, last) in zip((LETTER + ".Label1", LETTER + ".Label2"), LETTER_ENDS):
        text = tree.get(label, {})
        words = " ".join(text.get("name", "").split())
        assert text.get("type") == TEXT and words.startswith(" ".join(first.split())) and \
            words.endswith(" ".join(last.split())), f"{label} reads otherwise: {text}"
