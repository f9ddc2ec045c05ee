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
    """Orca left out a part of what it says as the letter is put away, or all of it, having heard of
    the key only once Pobbin had put the letter away. Under GNOME's Wayland session mutter tells a
    screen reader of a key over the session bus and hands the key on to XWayland in the same call,
    waiting for neither (meta_a11y_manager_notify_clients, src/core/events.c line 155 of mutter
    50.5); under Plasma's, KWin 6 does the same (A11yKeyboardMonitor::processKey,
    src/a11ykeyboardmonitor.cpp, sends its KeyEvent signal with QDBus::NoBlock and hands the key
    on). Orca 48 and 51 hear of keys so where a compositor offers it, not through the accessibility
    registry that Qt holds each key for, and Pobbin's answer, the letter's going, races the key to
    Orca: at times it wins, even where Orca has nothing else to do. Orca 51 then finds at the key
    that the letter is not the active window and takes the main window as active and as its focus,
    silently (process_keyboard_event, orca/input_event_manager.py line 161 of Orca 51.1); the main
    window's activation, when it comes, is for the window already active, which Orca does not
    present (_on_window_activated, orca/scripts/default.py line 1088), and Orca says the button
    alone. A person there hears the same.

    Takes what is said where Orca's log (heard) shows that it was told of the letter's going
    before the key: with Orca 51 the button alone (whole: the main window's name, then its
    button); with Orca 43 and 48 any part of it, in that order, or nothing. Seen under GNOME's
    Wayland session (mutter-xwayland) with Orca 43, 48 and 51 (Debian 12, 13 and forky): Orca 48
    said the window alone, or nothing at all; Orca 51 the button alone, on a quiet machine too.
    Under Plasma's (kwin-xwayland, KWin 6.3) Orca 48 said nothing, on a quiet machine."""
    from .design import LETTER_TITLE
    from .screenreader import VERSION, heard_of_before_the_key
    parts = [whole[1:]] if VERSION >= 51 else \
        [list(part) for size in range(len(whole)) for part in itertools.combinations(whole, size)]
    return _taken(heard_of_before_the_key(heard, LETTER_TITLE) and said in parts, said)


def orca_read_the_letter_before_the_key(heard, key, reading, labels):
    """Orca read the letter cut after one of its labels, having begun to handle the key that
    brought it only once the letter had come: it found the new active window there and read it
    at once, with only the labels whose showing it had heard of by then, and the key's echo came
    after the reading. A person there hears the letter so, and its braille shows what was read.

    Takes the reading (the letter's name and role, then the labels) cut after any of its labels
    but the last, where Orca's speech (heard) began the letter's reading before the key's echo.
    Seen with Orca 48 (Debian 13), the letter brought back by Space: on openbox with fifteen tests
    at once, and under GNOME's Wayland session on two busy cores."""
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

    It comes of the race that orca_heard_the_key_after_the_letter_went tells of: where mutter's
    or KWin's key reaches Orca 51 after Pobbin's answer, Orca takes the main window as active at
    the key, and then names it with its role, as it did in runs with Orca slowed on purpose (on
    one core beside a busy worker). Seen with Orca 51 (forky) under GNOME's and Plasma's Wayland
    sessions (mutter-xwayland, kwin-xwayland), as the letter went, on a quiet machine too; never
    taken with Orca 43 and 48, which always say "Pobbin frame"."""
    from .screenreader import MAIN_WINDOW
    named = [MAIN_WINDOW if said == "Pobbin frame" else said for said in utterances]
    _taken(named != list(utterances), utterances)
    return named


# The desktops.

def screen_reader_would_hear_the_keyboard_check(desktop):
    """Whether Pobbin is started without the check that the compositor's keys reach it, as an
    assistive tool is about. XWayland hears of mutter's and KWin's keys only while one of its own
    windows has the focus, and a key that comes as a window takes it may be lost, so once
    Pobbin's window has it a modifier is sent to show when keys reach Pobbin; a screen reader
    would speak that key, and stop what it says of Pobbin's window for it.

    For GNOME's and Plasma's Wayland sessions (mutter-xwayland, kwin-xwayland), every mutter and
    KWin 5.27, with Orca or the tests' own link to the accessibility bus: taken each time Pobbin
    starts there so."""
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
    mutter-xwayland), with the suite's tests fifteen at once, and on 15 quiet cores with thirty
    at once (mutter-x11); for every X desktop. Asked only
    once the screen has shown the earlier drawing for a while (Mouse.EARLIER_DRAWING_STANDS): marco
    1.26's compositor shows each drawing of a window 15 to 18 ms after it is drawn, on a quiet
    machine too, as a bare window of the tests' own shows, and the latest drawing then comes."""
    return _taken(shown in drawings, shown in drawings
                  and f"drawing {drawings.index(shown) + 1} of {len(drawings)}")


def headless_compositor_has_no_seat(desktop):
    """Whether no window can have the keyboard, as on weston's headless backend, which has no
    seat: what has the focus goes unchecked there.

    For weston, every version: taken as Pobbin comes up there, and in each test there that would
    check the focus."""
    return _taken(not desktop.x11 and desktop.keyboard is None, desktop.name)


def window_manager_gives_windows_a_least_height(desktop, screen, window, area, designed):
    """Whether the window, at its designed place and width, is as high as the window manager
    makes any X11 window whose size hints fix it at its designed size: KWin gives every X11
    window a least height, whatever the window asks for, so the main window's client area is
    273x37 there, not 273x33 (273x41 under kwin_x11 5.27, 273x36 under KWin 6.7). A person there
    gets the same; the window still says that it has one size, its designed one.

    Takes the area where the window's size hints are the designed size, and a plain X window of
    no toolkit's with the same hints gets the area's height on this desktop, higher than
    designed. For KWin on X11 and with Plasma's title bars (kwin-x11, kwin-xwayland): KWin 5.27,
    6.3 and 6.7 (Debian 12, 13 and forky)."""
    if not desktop.name.startswith("kwin-"):
        return False
    hints = window.get_wm_normal_hints()
    hinted = ((hints.min_width, hints.min_height), (hints.max_width, hints.max_height))
    size = (designed.width, designed.height)
    raised = area._replace(height=designed.height) == designed and area.height > designed.height
    return _taken(raised and hinted == (size, size)
                  and screen.bare_window_height(window) == area.height, (designed, area))


def window_manager_rounds_the_bottom_corners(desktop, drawn, shown):
    """Whether the screen shows the whole window as its program drew it (drawn, rows of pixels),
    but for its two bottom corners, which KWin 6.7 rounds off under Plasma's title bars: there the
    screen shows what lies beneath the window, as a person there sees it.

    Takes what is shown where every pixel that differs lies within 9 pixels of the window's
    bottom and of either of its sides, as the rounding's smoothed edge reaches. For KWin 6.7 on
    X11 (kwin-x11, forky): the letter's corners, 46 pixels, and 49 with the letter's background
    transparent; KWin 5.27 and 6.3 show the corners square."""
    if not desktop.name.startswith("kwin-"):
        return False
    height, width = len(drawn), len(drawn[0])
    corner = 9
    differ = [(x, y) for y, (row, again) in enumerate(zip(drawn, shown))
              for x, (a, b) in enumerate(zip(row, again)) if a != b]
    return _taken(bool(differ) and all(y >= height - corner and (x < corner or x >= width - corner)
                                       for x, y in differ), len(differ))


def window_manager_keeps_the_letter_on_screen(desktop, screen, place, letter):
    """Where the letter comes up on a screen too small for it where it was designed: the window
    manager moves a window that would run off the bottom of the screen up onto it, frame and
    all, as it does the letter at twice the density. Gives the place, moved so on a desktop whose
    window manager does that, by the letter's frame below its client area
    (_NET_FRAME_EXTENTS).

    For mutter (mutter-x11, mutter-xwayland), every version, whose frame has no border below; KWin
    (kwin-x11, kwin-xwayland), 5.27 on, whose frame has one of 1 pixel under KWin 6.3's title bars
    and none under 5.27's and 6.7's; muffin 5.6, 6.4 and 6.6, whose frame has none; xfwm4 4.18 and
    4.20, and marco 1.26, whose frames have one of 5 pixels and of 1 (MATE's theme, Menta); and
    metacity 3.46, whose frame has none. Each moves a bare window of the tests' own, asking for the
    letter's place and size, just as far. On openbox the letter stays where it was designed, in part
    off the screen."""
    if not desktop.keeps_windows_on_screen:
        return place
    # The window manager says what its frame adds as it frames the window: KWin at times a moment
    # after the letter is up.
    from .waiting import wait_until
    extents = wait_until(lambda: screen.property(letter, "_NET_FRAME_EXTENTS")) or [0, 0, 0, 0]
    bottom = screen.display.screen().height_in_pixels - extents[3]
    moved = place._replace(top=min(place.top, bottom - place.height))
    _taken(moved != place, (place, moved))
    return moved

if __name__ == "__main__":
    # python3 allowances.py FOLDER: how often each allowance was taken, by all the runs that
    # recorded into the folder; nothing where none was.
    for line in summary(counted(sorted(Path(sys.argv[1]).glob("*.tsv")))):
        print(line)
