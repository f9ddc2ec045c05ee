# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""metacity, GNOME's window manager before mutter, as GNOME Flashback has it."""

from .session import XDesktop


class Metacity(XDesktop):
    name = "metacity"
    keeps_windows_on_screen = True
    programs = ("metacity",)

    def start_window_manager(self):
        self.processes.start("metacity", ["metacity", "--sm-disable"], self.env)
        self.wait_until_started("metacity", "metacity", self.wm_running)


DESKTOPS = (Metacity,)
