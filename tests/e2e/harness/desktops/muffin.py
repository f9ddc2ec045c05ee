# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""Cinnamon's window manager and compositor, muffin, on X11."""

from .session import XDesktop


class Muffin(XDesktop):
    """muffin managing an Xvfb screen, with Cinnamon's settings as they come; keys come from the
    X server, as from a keyboard on a Cinnamon desktop."""

    name = "muffin"
    # muffin asks through zenity whether to end a program that does not answer; muffin 6.6 loads
    # its images through glycin, whose loader of SVG images runs as a program of its own.
    programs = ("muffin", "zenity", "glycin-svg")
    keeps_windows_on_screen = True
    # muffin takes this name on the bus as it ends its start, after it has taken the screen's
    # keys; a window's own, alt+F4 among them, it takes as it frames the window.
    SERVING = "org.cinnamon.Muffin.IdleMonitor"

    def __init__(self, folder, size=None):
        super().__init__(folder, size)
        # As a Cinnamon session on X11 has it from the login manager: muffin 6 goes by it, and
        # without it ends as it starts, saying that the session type is unsupported.
        self.env["XDG_SESSION_TYPE"] = "x11"

    def start_window_manager(self):
        muffin = self.processes.start("muffin", ["muffin", "--sm-disable"], self.env)
        self.wait_until_started("muffin", "muffin", lambda: muffin.poll() is not None
                                or (self.has_owner(self.SERVING) and self.wm_running()))
        if muffin.poll() is not None:
            raise RuntimeError(f"muffin ended as it started:\n{self.processes.log('muffin')}")
        # muffin keeps a button grab of its own on each window that does not have the focus, and
        # hands a click there on as its own view of the windows has it: a window that has just
        # come or gone may not be there yet, on a busy machine, though the X server has it.
        self.screen.clicks_follow_the_picture = True
        self.mouse.window_manager = self.window_manager
        # muffin keeps a minimised window mapped, and shows it shrinking into the screen's corner
        # for 250 ms as it goes, across the windows on its way; its view of the windows is the
        # picture it shows, so a click on a window the shrinking one passes over goes to the
        # shrinking one's frame, and muffin takes it as the start of a move.
        self.mouse.minimising_shows_for = 0.25


DESKTOPS = (Muffin,)
