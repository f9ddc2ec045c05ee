# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""Pobbin under wine as a Windows screen reader meets it, through UI Automation: its windows'
elements as the tests' own client (tests/windows/uiaclient.cpp, built beside Pobbin.exe) reads
them, and the notifications Pobbin raises, as wine logs them.

Wine 10 delivers no notification to a client: its UiaRaiseNotificationEvent logs its arguments
and does nothing more. So Pobbin is started with that log on, and the notifications are read
from its output."""

import json
import re
import subprocess
from pathlib import Path

# UI Automation's control types, by their numbers.
BUTTON, EDIT, STATUS_BAR, TEXT, WINDOW = 50000, 50004, 50017, 50020, 50032

# Wine's log of its UI Automation calls, as Pobbin's environment names it.
LOGGED = {"WINEDEBUG": "fixme+uiautomation"}

# The call as wine logs it: the provider, the kind, the processing, the text and the activity.
_NOTIFICATION = re.compile(r'fixme:uiautomation:UiaRaiseNotificationEvent '
                           r'\(\w+, (\d+), (\d+), L"((?:[^"\\]|\\.)*)", ')


def client(program):
    return Path(program).parent / "uiaclient.exe"


def elements(desktop, program):
    """Pobbin's windows' elements, depth first, each a dict of its depth, type, name, id (the
    automation id), dialog and focused."""
    done = subprocess.run(desktop.command([str(client(program))]), env=desktop.env,
                          capture_output=True, text=True, timeout=60)
    assert done.returncode == 0, f"the UI Automation client failed: {done.stderr}"
    return [json.loads(line) for line in done.stdout.splitlines() if line.startswith("{")]


def by_id(read):
    """The elements read, by their automation ids."""
    return {element["id"]: element for element in read}


def notifications(log):
    """The texts of the notifications Pobbin raised, in order, from its log."""
    return [re.sub(r"\\(.)", r"\1", text) for _, _, text in _NOTIFICATION.findall(log)]
