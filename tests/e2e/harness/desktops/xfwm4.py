# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""xfwm4, the window manager of Xfce, with its compositor, as Xfce has it."""

from .session import XDesktop


class Xfwm4(XDesktop):
    name = "xfwm4"
    # xfwm4 reads its settings and its keys through xfconf, whose daemon the desktop's session
    # bus starts for it, keeping what it writes in the desktop's home; where GTK reads images
    # through glycin, as on forky, glycin's loaders run beside it.
    programs = ("xfwm4", "xfconfd", "glycin-image-rs", "glycin-svg")
    keeps_windows_on_screen = True

    def start_window_manager(self):
        # xfwm4 joins the accessibility bus as a GTK program does, and Orca then speaks a window
        # of xfwm4's own as Pobbin's comes up: started without GTK's link to that bus, what Orca
        # says is Pobbin's alone.
        self.processes.start("xfwm4", ["xfwm4", "--replace", "--sm-client-disable"],
                             dict(self.env, NO_AT_BRIDGE="1"))
        # xfwm4 takes its keys, such as alt+F4, before it names itself on the screen.
        self.wait_until_started("xfwm4", "xfwm4", self.wm_running)


DESKTOPS = (Xfwm4,)
