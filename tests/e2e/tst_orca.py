#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""Pobbin as a blind user meets it: with the Orca screen reader running, pressed by keyboard,
and judged by what Orca speaks.

    tst_orca.py PATH-TO-POBBIN      (run inside tests/e2e/x11-session)

Orca runs with preferences of its own and no speech synthesiser needed: what it would speak
appears in its debug log as SPEECH OUTPUT lines. Runs under Debian's own /usr/bin/python3, the
one that Orca and pyatspi are installed for.
"""

import os
import pty
import re
import subprocess
import sys
import tempfile
import threading
import time
import tty
from pathlib import Path

import pyatspi

# What the accessibility bus itself shows, read as in the other checks through it.
import tst_atspi as atspi
from tst_atspi import REPLIES, application, expect_eq, letter_window, x_windows_named

# Orca's key echo, which it speaks of itself before whatever the key brings.
KEY_ECHOES = {"space", "return", "escape"}


class Orca:
    """Orca, started afresh, and what it has spoken since."""

    # One utterance: "12:34:56.789 - SPEECH OUTPUT: 'text'{voice}", the text over several
    # lines, each one after the first indented to line up with the first.
    UTTERANCE = re.compile(r"^[\d:.]+ - SPEECH OUTPUT: '(.*?)' ?\{[^{}\n]*\}$", re.M | re.S)
    INDENT = re.compile(r"\n {18}")

    def __init__(self, folder):
        # Orca writes its debug log through Python's buffers, which it never flushes: written to
        # a file, an utterance shows only once kilobytes more have followed it. A terminal is
        # written line by line, so the log goes to one, and a thread reads it as it comes.
        # The terminal stays open here as well: a terminal that nobody holds open reads as ended.
        self.terminal, self.held = pty.openpty()
        tty.setraw(self.held)
        self.log = []
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        self.process = subprocess.Popen(
            ["orca", "--replace", "-u", str(Path(folder) / "preferences"),
             f"--debug-file={os.ttyname(self.held)}"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.heard = 0

    def _read(self):
        while True:
            try:
                chunk = os.read(self.terminal, 65536)
            except OSError:
                return
            if not chunk:
                return
            self.log.append(chunk)

    def stop(self):
        self.process.terminate()
        self.process.wait()
        os.close(self.held)
        os.close(self.terminal)

    def spoken(self):
        """Everything spoken so far, an utterance an item, without the full stop that Orca
        adds where a sentence has none."""
        text = b"".join(list(self.log)).decode(errors="replace")
        return [self.INDENT.sub("\n", match.group(1)).removesuffix(".")
                for match in self.UTTERANCE.finditer(text)]

    def wait_for(self, condition, seconds=10.0):
        """Waits until something spoken since the last wait meets the condition, and gives all
        that was spoken since then, up to and including it (or all of it when none does)."""
        deadline = time.monotonic() + seconds
        while True:
            new = self.spoken()[self.heard:]
            for count, utterance in enumerate(new, start=1):
                if condition(utterance):
                    self.heard += count
                    return new[:count]
            if time.monotonic() > deadline:
                self.heard += len(new)
                return new
            time.sleep(0.05)


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)


def click(window, x, y):
    subprocess.run(["xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1"],
                   check=True)


def letter_as_shown(pid):
    """The letter's two labels, as Pobbin gives them to assistive tools."""
    letter = letter_window(application(pid))
    return [child.name for child in letter if child.getRole() == pyatspi.ROLE_LABEL]


def without_key_echo(utterances):
    """What was spoken but the keys, with the spaces at either end that a voice does not speak."""
    return [u.strip() for u in utterances if u.strip() not in KEY_ECHOES]


def check_replies(orca, main):
    """Eleven presses, by Space, by Return and once by the mouse: each reply spoken once, as it
    comes, and nothing else but the keys."""
    for number, reply in enumerate(REPLIES, start=1):
        if number == 6:
            click(main, 40, 16)
            how = "mouse"
        else:
            how = "Return" if number % 2 else "space"
            key(how)
        heard = orca.wait_for(lambda u: u == reply or u.startswith("Complaint Letter"))
        expect_eq(f"reply {number}, by {how}", [reply], without_key_echo(heard))


def check_letter(orca, pid, show_key, hide_key):
    key(show_key)
    heard = without_key_echo(orca.wait_for(lambda u: u.startswith("OK push button")))
    labels = letter_as_shown(pid)
    expect_eq(f"letter, by {show_key}, read out whole and then its button",
              [("Complaint Letter dialog " + " ".join(labels)).strip(), "OK push button"], heard)
    spoken = heard[0] if heard else ""
    expect_eq("letter read as it is laid out, not through its runs of spaces",
              (True, True, []),
              (spoken.startswith("Complaint Letter dialog Dear Sir or Madam:\nIt has come"),
               spoken.rstrip().endswith("\n\nP.S.  I will definitely attend the annual meeting"),
               re.findall("   +", spoken)))

    key(hide_key)
    heard = without_key_echo(orca.wait_for(lambda u: u == "Pobbin push button"))
    expect_eq(f"letter put away by {hide_key}, and the focus back on the button",
              ["Pobbin frame", "Pobbin push button"], heard)
    expect_eq(f"letter windows after {hide_key}", [], x_windows_named(pid, "Complaint Letter"))


def main():
    with tempfile.TemporaryDirectory() as folder:
        orca = Orca(folder)
        pobbin = None
        try:
            expect_eq("Orca running", ["Screen reader on"],
                      orca.wait_for(lambda u: u == "Screen reader on", seconds=30))
            pobbin = subprocess.Popen([sys.argv[1]])
            found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                    str(pobbin.pid)], capture_output=True, text=True, timeout=30)
            main_window = found.stdout.split()[0]
            expect_eq("Pobbin opening, with the focus on its button",
                      ["Pobbin frame", "Pobbin push button"],
                      orca.wait_for(lambda u: u == "Pobbin push button"))

            check_replies(orca, main_window)
            check_letter(orca, pobbin.pid, "Return", "Escape")
            check_letter(orca, pobbin.pid, "space", "Return")

            # Whatever might have come late: nothing more was said.
            time.sleep(1)
            expect_eq("nothing spoken after the last key", [], orca.spoken()[orca.heard:])
        finally:
            if pobbin is not None:
                pobbin.terminate()
                pobbin.wait()
            orca.stop()
    return 1 if atspi.failures else 0


if __name__ == "__main__":
    sys.exit(main())
