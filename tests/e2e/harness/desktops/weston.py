# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""weston, the Wayland compositor that Wayland's own project keeps."""

import shutil
import subprocess

from .session import WaylandDesktop


class Weston(WaylandDesktop):
    """weston's headless backend, with no seat, so nothing there has the keyboard."""

    name = "weston"
    compositor = "weston"
    programs = ("weston",)

    def compositor_command(self, socket_name):
        # No idle timeout blanks the output. The output is drawn, as a person's is, and weston's
        # screenshooter may take it: only the tests' own clients are there to ask.
        return ["weston", "--backend=headless-backend.so", f"--socket={socket_name}",
                "--idle-time=0", "--use-pixman", "--debug"]

    def screenshot(self, path):
        # The screenshooter saves the picture where it runs, under a name of its own.
        shots = self.folder / "screenshots"
        shots.mkdir(exist_ok=True)
        subprocess.run(["weston-screenshooter"], env=self.env, cwd=shots, check=True, timeout=30,
                       capture_output=True, text=True)
        taken = max(shots.glob("*.png"), key=lambda shot: shot.stat().st_mtime)
        shutil.move(taken, path)
        return path


DESKTOPS = (Weston,)
