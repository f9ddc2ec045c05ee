#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""Takes the pictures of Pobbin in docs/: Pobbin on the tests' openbox desktop, its main window
with the first reply and its letter, each with the frame that openbox draws around it; as it is,
on screens scaled 1.5 and 2 times, and under a desktop's dark palette (GTK's dark Adwaita, which
Qt takes through its GTK platform theme). Pobbin is pressed by keys, as the button lies elsewhere
on a scaled screen. Writes docs/main-window.png and docs/letter.png, and the same with -1.5x, -2x
and -dark.

    scripts/screenshots.py [PATH-TO-POBBIN]     (with tests/e2e on PYTHONPATH)
"""

import argparse
import signal
import subprocess
import sys
import tempfile
from pathlib import Path

from harness.design import REPLIES
from harness.desktops import Openbox
from harness.pobbin import Pobbin
from harness.waiting import wait_until

DOCS = Path(__file__).resolve().parents[1] / "docs"
# The environment of each start of Pobbin, by the end of its pictures' names.
STARTS = {
    "": {},
    "-1.5x": {"QT_SCALE_FACTOR": "1.5"},
    "-2x": {"QT_SCALE_FACTOR": "2"},
    "-dark": {"QT_QPA_PLATFORMTHEME": "gtk3", "GTK_THEME": "Adwaita:dark"},
}


def wait_until_drawn(pobbin, window):
    """Waits until the window is active, Pobbin and openbox have done all they were asked, and
    what the screen shows of the window and its frame has stopped changing; gives the frame."""
    assert pobbin.wait_until_active(window) == window, "the window did not become active"
    pobbin.wait_until_caught_up()
    pobbin.window_manager.wait_until_caught_up()
    screen = pobbin.screen
    frame = window.query_tree().parent
    looks = []

    def last_two():
        looks.append(screen.pixels(screen.client_area(frame)))
        return looks[-2:]
    last = wait_until(last_two, until=lambda last: len(last) == 2 and last[0] == last[1])
    assert len(last) == 2 and last[0] == last[1], "the window went on changing"
    return frame


def shoot(pobbin, window, name):
    frame = wait_until_drawn(pobbin, window)
    subprocess.run(["import", "-display", pobbin.screen.name, "-window", str(frame.id),
                    str(DOCS / name)], check=True, timeout=30)
    print(f"Wrote docs/{name}")


def take(desktop, program, suffix, env):
    pobbin = Pobbin.start(desktop, program, env=env)
    try:
        pobbin.wait_until_up()
        pobbin.keyboard.key("space")
        shoot(pobbin, pobbin.main, f"main-window{suffix}.png")
        # The rest of the replies, and the press that brings up the letter.
        pobbin.keyboard.key(*["space"] * len(REPLIES))
        letters = pobbin.wait_for_letters()
        assert len(letters) == 1, \
            f"the {len(REPLIES) + 1}th press brought up {len(letters)} letters"
        shoot(pobbin, letters[0], f"letter{suffix}.png")
    finally:
        pobbin.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("pobbin", nargs="?",
                        default=str(DOCS.parent / "build" / "default" / "ui" / "Pobbin"),
                        help="the program (%(default)s)")
    program = str(Path(parser.parse_args().pobbin).resolve())
    # Ended from outside, it still stops its desktop.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))
    with tempfile.TemporaryDirectory(prefix="pobbin-screenshots-") as folder:
        # Room for the letter at twice its size.
        desktop = Openbox(Path(folder), size="2560x1600x24")
        try:
            desktop.start()
            for suffix, env in STARTS.items():
                take(desktop, program, suffix, env)
        finally:
            desktop.stop()


if __name__ == "__main__":
    main()
