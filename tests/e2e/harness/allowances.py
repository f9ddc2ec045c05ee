# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""Every outcome the tests take besides the one a person gets on a quiet machine, in one place:
an allowance each, named for what the desktop does, with why it is right and the desktops and
versions it is for. A test, or a part of the harness, asks for one by name where the outcome it
would otherwise demand did not come; the allowance says whether what came instead is what that
desktop does, and nothing wider.

Each allowance taken is recorded: a line with its name, the test and what was seen, appended to
the run's file (record_into), which conftest.py keeps in the build tree, where it outlives the
tests' forked processes and their sandbox. pytest's summary, and scripts/test after CTest, end
with how often each was taken (counted). A busy machine's allowance taken on a quiet machine
hides a fault there: the summary shows it.
"""

import collections
import itertools
import os
import re
import sys
from pathlib import Path

_record = None


def record_into(path):
    """Records each allowance taken from now on as a line appended to the file, made with the
    first; or nowhere, given None."""
    global _record
    _record = Path(path) if path is not None else None


def _taken(taken, seen):
    """Records the calling allowance as taken, with what was seen, where taken holds; gives
    taken."""
    if taken and _record is not None:
        name = sys._getframe(1).f_code.co_name
        test = os.environ.get("PYTEST_CURRENT_TEST", "").rpartition(" ")[0]
        seen = " ".join(repr(seen).split())[:300]
        _record.parent.mkdir(parents=True, exist_ok=True)
        with open(_record, "a", encoding="utf-8") as record:
            record.write(f"{name}\t{test}\t{seen}\n")
    return taken


def counted(files):
    """How often each allowance was taken, by name, as the files given recorded it."""
    counts = collections.Counter()
    for path in files:
        with open(path, encoding="utf-8", errors="replace") as record:
            counts.update(line.partition("\t")[0] for line in record if line.strip())
    return counts


def summary(counts):
    """A line for each allowance taken, with how often: none where none was taken."""
    return [f"Allowance taken: {name}, " + ("once" if count == 1 else f"{count} times")
            for name, count in sorted(counts.items())]


# The screen reader.

def orca_heard_the_key_after_the_letter_went(heard, said, whole):
    """Orca left out a part of what it says as the letter is put away, or all of it, having heard
    of the key only once the letter had gone. Qt gives a screen reader 100 ms to hear of each key,
    and then acts on the key all the same; on a busy machine Orca handled the letter's going
    before the key, as its log shows, and as it then handled the key it caught up silently with
    the window and the focus that Pobbin had moved to, presenting only what it had not reached
    before the key. A person there hears the same.

    Takes any part of what is said (whole: the main window's name, then its button), in that
    order, or nothing, where Orca's log (heard) shows that it was told of the letter's going
    before the key: Orca handles a key as it hears of it, and what it has queued only after.
    Seen under GNOME's Wayland session (mutter-xwayland) with Orca 43, 48 and 51 (Debian 12, 13
    and forky): Orca 51 said the button alone, Orca 48 the window alone, or nothing at all."""
    from .design import LETTER_TITLE
    from .screenreader import heard_of_before_the_key
    parts = [list(part) for size in range(len(whole))
             for part in itertools.combinations(whole, size)]
    return _taken(heard_of_before_the_key(heard, LETTER_TITLE) and said in parts, said)


def orca_read_the_letter_before_the_key(heard, key, reading, labels):
    """Orca read the letter cut after one of its labels, having begun to handle the key that
    brought it only once the letter had come: it found the new active window there and read it
    at once, with only the labels whose showing it had heard of by then, and the key's echo came
    after the reading. A person there hears the letter so, and its braille shows what was read.

    Takes the reading (the letter's name and role, then the labels) cut after any of its labels
    but the last, where Orca's speech (heard) began the letter's reading before the key's echo.
    Seen with Orca 48 (Debian 13) on openbox, the letter brought back by Space, with fifteen tests
    at once."""
    from .screenreader import LETTER_DIALOG, began_before
    cut = {(LETTER_DIALOG + " ".join(labels[:count]).strip()).removesuffix(".")
           for count in range(1, len(labels))}
    return _taken(began_before(heard, LETTER_DIALOG, key.lower()) and reading in cut, reading)


def orca_read_the_letter_from_a_cache_emptied_mid_reading(log, reading, labels):
    """Orca 48 read the letter as its labels alone, without its name and role. Its generators
    keep what they generate in caches that a clock of its own empties every two seconds, whatever
    Orca is doing; where the clock emptied them in the middle of the letter's reading before, the
    list kept as the letter's text held its labels alone, and the next reading within the two
    seconds speaks that list (harness.screenreader.caches_emptied_mid_reading tells where in
    Orca's source). A person there hears the same; Orca's braille still shows the letter whole.

    Takes the reading of the labels alone (labels: the letter as read, after its name and role)
    where Orca's debug log (log) shows its caches so emptied in the reading before this one. For
    Orca 48 (Debian 13), on openbox and under GNOME's Wayland session, the letter brought back by
    Space; Orca 43 and 51 generate otherwise."""
    from .screenreader import VERSION, caches_emptied_mid_reading
    readings = caches_emptied_mid_reading(log)
    return _taken(VERSION == 48 and reading == labels and bool(readings) and readings[-1],
                  reading)


def orca_took_the_main_window_at_the_key_release(log, said, button):
    """Orca 43 said the main window's button alone as the letter went, leaving the window's name
    out. Handling the letter's deactivation, Orca clears its active window (scripts/default.py,
    onWindowDeactivated); the key's release came before it handled the main window's activation,
    and a key's event that finds no active window takes the main window as active, silently
    (orca/input_event.py, KeyboardEvent.__init__), so the activation, when it came, was for the
    window already active, which Orca does not present. A person there hears the same.

    Takes the button alone where Orca's debug log (log) shows the main window taken so since the
    key. For Orca 43 (Debian 12), under GNOME's Wayland session (mutter-xwayland), on busy cores."""
    from .screenreader import main_window_taken_at_the_key
    return _taken(said == [button] and main_window_taken_at_the_key(log), said)


def orca_named_the_main_window_with_its_role(utterances):
    """Orca 51 now and then names the main window with its role, "Pobbin frame", as Orca before
    it always did, where it otherwise says "Pobbin": either way it has named the main window.
    Gives the utterances with the main window named as the Orca installed names it.

    Seen with Orca 51 (forky) under GNOME's Wayland session (mutter-xwayland), as the letter
    went; never taken with Orca 43 and 48, which always say "Pobbin frame"."""
    from .screenreader import MAIN_WINDOW
    named = [MAIN_WINDOW if said == "Pobbin frame" else said for said in utterances]
    _taken(named != list(utterances), utterances)
    return named


# The desktops.

def screen_reader_would_hear_the_keyboard_check(desktop):
    """Whether Pobbin is started without the check that mutter's keys reach it, as an assistive
    tool is about. XWayland hears of mutter's keys only while one of its own windows has the
    focus, and a key that comes as a window takes it may be lost, so once Pobbin's window has it
    a modifier is sent to show when keys reach Pobbin; a screen reader would speak that key, and
    stop what it says of Pobbin's window for it.

    For GNOME's Wayland session (mutter-xwayland), every mutter, with Orca or the tests' own
    link to the accessibility bus: taken each time Pobbin starts there so."""
    return _taken(desktop.assistive_tool, desktop.name)


def mutter_ended_on_pobbins_user_time_window(desktop):
    """Whether mutter 43 ended on an X error as Pobbin quit, as it does at times when alt+F4 closes
    Pobbin. Qt 6.4 makes a small window at the first key that Pobbin's window gets, here the alt
    of alt+F4, to hold the time of the person's latest key (_NET_WM_USER_TIME_WINDOW), and
    destroys it as Pobbin quits, a moment later. mutter, told of the property, asks for that
    window's changes with no trap for the X server's error (XSelectInput in
    reload_net_wm_user_time_window, src/x11/window-props.c line 496 of mutter 43.8), where it
    traps the same request as it takes on a new window; GDK ends a program on an error not
    trapped, and the keys sent through mutter then get no answer. A person's mutter 43 ends so
    too; Pobbin has done all it should, and the test goes on to check that it ended well.

    Takes mutter's end where its log has GDK's message of that error, a BadWindow of the core
    protocol's ChangeWindowAttributes. For mutter 43 (Debian 12) on X11 (mutter-x11): mutter 48
    draws the frames in a program of its own, and its keys are not seen to end so."""
    from .desktops import MUTTER_FRAMES
    ended = desktop.name == "mutter-x11" and not MUTTER_FRAMES.exists() and bool(re.search(
        r"The error was 'BadWindow \(invalid Window parameter\)'\.\n"
        r"  \(Details: serial \d+ error_code 3 request_code 2 \(core protocol\) minor_code 0\)",
        desktop.processes.log("mutter")))
    return _taken(ended, desktop.name)


def compositor_showed_an_earlier_drawing(shown, drawings):
    """Whether a window the pointer is on, about to be clicked, may be clicked as the screen
    shows it as its program drew it a moment before its latest drawing (drawings, in order).
    A person clicks what they see there. On two busy cores mutter 43 at times went on showing
    the window as it was before its latest drawing until the next: a new window black under its
    frame, its program idle, for good while nothing changed in it, until the pointer coming onto
    its button showed it at once; or, with the pointer there first, the button as it was before
    the pointer lit it up.

    Takes any of the window's earlier drawings, never black (the screen's part unseen). Seen
    under mutter 43 (Debian 12), on X11 and under GNOME's Wayland session (mutter-x11 and
    mutter-xwayland), with the suite's tests fifteen at once; for every X desktop."""
    return _taken(shown in drawings, shown in drawings
                  and f"drawing {drawings.index(shown) + 1} of {len(drawings)}")


def headless_compositor_has_no_seat(desktop):
    """Whether no window can have the keyboard, as on weston's headless backend, which has no
    seat: what has the focus goes unchecked there.

    For weston, every version: taken as Pobbin comes up there, and in each test there that would
    check the focus."""
    return _taken(not desktop.x11 and desktop.keyboard is None, desktop.name)


def window_manager_keeps_the_letter_on_screen(desktop, screen, place):
    """Where the letter comes up on a screen too small for it where it was designed: mutter and
    muffin move a window that would run off the bottom of the screen up onto it, as the letter at
    twice the density would, and a bare window of its size and place. Gives the place, moved so on
    a desktop whose window manager does that.

    For mutter (mutter-x11, mutter-xwayland) and muffin (5.6, 6.4 and 6.6), every version; on
    openbox the letter stays where it was designed, in part off the screen."""
    if not desktop.keeps_windows_on_screen:
        return place
    bottom = screen.display.screen().height_in_pixels
    moved = place._replace(top=min(place.top, bottom - place.height))
    _taken(moved != place, (place, moved))
    return moved


if __name__ == "__main__":
    # python3 allowances.py FOLDER: how often each allowance was taken, by all the runs that
    # recorded into the folder; nothing where none was.
    for line in summary(counted(sorted(Path(sys.argv[1]).glob("*.tsv")))):
        print(line)
