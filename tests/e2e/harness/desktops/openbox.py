# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""openbox, the window manager of a plain X desktop."""

from .session import XDesktop


class Openbox(XDesktop):
    name = "openbox"
    programs = ("openbox",)

    def start_window_manager(self):
        # openbox names itself on the screen before it has taken its keys, such as alt+F4; it
        # runs the startup command once it has.
        ready = self.folder / "openbox-started"
        self.processes.start("openbox", ["openbox", "--sm-disable", "--startup", f"touch {ready}"],
                             self.env)
        self.wait_until_started("openbox", "openbox", lambda: ready.exists() and self.wm_running())


DESKTOPS = (Openbox,)
