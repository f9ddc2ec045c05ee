#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""Pobbin for Windows measured under wine: the size of Pobbin.exe, and its start-up beside the
plain window built the same way, timed by bench/startup as on Linux, on the wine desktop of the
end-to-end tests (Xvfb and openbox, with a wine prefix of its own). It prints figures and checks
nothing.

    bench/windows_startup.py ROUNDS WINDOWS_BUILD STARTUP
"""

import subprocess
import sys
import tempfile
from pathlib import Path

from harness.desktops import Wine

rounds, build, startup = sys.argv[1], Path(sys.argv[2]).resolve(), sys.argv[3]
programs = {"Pobbin": build / "Pobbin.exe", "plain_window": build / "plain_window.exe"}
for name, program in programs.items():
    size = program.stat().st_size
    print(f"{program.name}: {size / 2**20:.2f} MiB ({size} bytes)")
print(flush=True)

with tempfile.TemporaryDirectory(prefix="pobbin-bench-windows-") as folder:
    # bench/startup starts each program alone, with no arguments, and follows its process: here a
    # script that becomes wine running the program.
    started = []
    for name, program in programs.items():
        script = Path(folder) / name
        script.write_text(f'#!/bin/sh\nexec wine "{program}"\n')
        script.chmod(0o755)
        started.append(str(script))
    desktop = Wine(Path(folder) / "desktop", template=build / "wine-prefix")
    try:
        desktop.start()
        # Wine starts its services with the prefix's first program; they are up before the
        # first start is timed, as on a Windows machine already running.
        subprocess.run(desktop.command(["cmd", "/c", "exit"]), env=desktop.env, check=True,
                       capture_output=True, timeout=120)
        subprocess.run([startup, rounds, *started], env=desktop.env, check=True)
    finally:
        desktop.stop()
