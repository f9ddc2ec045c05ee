# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""Pobbin as it was designed: the replies in order, where its windows and controls lie, and what
the letter says.

All come from the lists in design/ that every test and benchmark holds the program against.
Every place a test clicks and every part of the screen it looks at is worked out from them here.
"""

import re
from pathlib import Path
from typing import NamedTuple

TESTS = Path(__file__).resolve().parents[2]
DESIGN = TESTS.parent / "design"

REPLIES = (DESIGN / "replies.txt").read_text(encoding="ascii").splitlines()

MAIN_TITLE = " "
LETTER_TITLE = "Complaint Letter"
# The desktop entry's name, by which desktops find Pobbin's icon and name.
APP_ID = "org.pobbin.Pobbin"


class Rect(NamedTuple):
    left: int
    top: int
    width: int
    height: int

    @property
    def centre(self):
        return self.left + self.width // 2, self.top + self.height // 2

    @property
    def bottom(self):
        return self.top + self.height

    def scaled(self, factor):
        """The same rectangle on a screen scaled by the factor, as Qt rounds it."""
        return Rect(*(round(value * factor) for value in self))

    def above(self, y):
        """The part of the rectangle above the line y."""
        return self._replace(height=min(self.height, y - self.top))

    def below(self, y):
        """From the line y down to the rectangle's bottom."""
        return self._replace(top=y, height=self.bottom - y)


def _read_geometry():
    rects = {}
    for line in (DESIGN / "geometry.txt").read_text(encoding="ascii").splitlines():
        if line.strip() and not line.startswith("#"):
            name, *numbers = line.split()
            rects[name] = Rect(*map(int, numbers))
    return rects


GEOMETRY = _read_geometry()

MAIN = GEOMETRY["Form1"]
BUTTON = GEOMETRY["Form1.Command1"]
FIELD = GEOMETRY["Form1.Text1"]
LETTER = GEOMETRY["Form2"]
LABEL1 = GEOMETRY["Form2.Label1"]
LABEL2 = GEOMETRY["Form2.Label2"]
OK = GEOMETRY["Form2.Command1"]

# The keys that press a focused button, Pobbin's and the letter's OK.
PRESS_KEYS = ["space", "Return", "KP_Enter"]

# Where a person clicks: the middle of each control, away from the overlap of button and field.
BUTTON_POINT = BUTTON.centre
FIELD_POINT = FIELD.centre
OK_POINT = OK.centre

# The letter's labels as they can be seen: Label2 runs on under OK, which hides its end.
LETTER_LABELS = {"Label1": LABEL1, "Label2": LABEL2.above(OK.top)}

def _read_letter():
    """Each label's text as the letter reads, from the pieces of design/letter.txt: its words, and
    its runs of spaces, where a run that ends a line is a line break, or two before a blank line."""
    reads_as = {"new line": "\n", "blank line": "\n\n"}
    readings, label, run_last = {}, None, False
    lines = (DESIGN / "letter.txt").read_text(encoding="ascii").splitlines()
    for number, line in enumerate(lines, start=1):
        if not line.strip() or line.startswith("#"):
            continue
        heading = re.fullmatch(r"\[Form2\.(\w+)\]", line)
        run = re.fullmatch(r"([1-9][0-9]*) spaces(?:: (new line|blank line))?", line)
        if heading:
            label = heading[1]
            readings[label] = ""
            run_last = False
        elif label and len(line) > 1 and line[0] == line[-1] == '"':
            readings[label] += line[1:-1]
            run_last = False
        elif label and run and int(run[1]) > 1 and not run_last:
            readings[label] += reads_as.get(run[2], " " * int(run[1]))
            run_last = True
        else:
            raise ValueError(f"design/letter.txt, line {number}: cannot read {line!r}")
    return readings


# The letter as it reads, line by line ("" for a blank line).
LETTER_LINES = {label: reading.split("\n") for label, reading in _read_letter().items()}
# The first and the last lines of each label, as a screen reader reads them.
LETTER_ENDS = [(lines[0], lines[-1]) for lines in LETTER_LINES.values()]
# How the letter begins and ends read out whole, as it is laid out: its first line and the start
# of the next, and after a blank line its last line, whose closing space a voice does not speak.
LETTER_START = "{}\n{}".format(LETTER_LINES["Label1"][0],
                               " ".join(LETTER_LINES["Label1"][1].split()[:3]))
LETTER_END = f"\n\n{LETTER_ENDS[1][1].rstrip()}"


def runs_of_spaces(text):
    """The runs of three spaces or more in a text. The letter's stand where it begins a new line,
    and it is read out line by line, never through them."""
    return re.findall("   +", text)
