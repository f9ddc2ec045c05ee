# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""Desktops of the tests' own: a display server, a window manager or compositor, and the buses a
desktop session has, all started for one test and stopped after it (harness.desktops.session).

Each family of desktops is a module here, naming in DESKTOPS those of its desktops that this
machine can start; adding a desktop is adding its class to its family's module, or a module to
FAMILIES, and its package to the tests' packages.
"""

from . import kwin, marco, metacity, muffin, mutter, openbox, weston, wine, xfwm4
from .kwin import KWinWayland, KWinX11, KWinXWayland
from .marco import Marco
from .metacity import Metacity
from .muffin import Muffin
from .mutter import MUTTER_FRAMES, MutterWayland, MutterX11, MutterXWayland
from .openbox import Openbox
from .session import Desktop, WaylandDesktop, XDesktop, bus_at
from .weston import Weston
from .wine import Wine
from .xfwm4 import Xfwm4

FAMILIES = (openbox, metacity, xfwm4, marco, muffin, mutter, kwin, weston, wine)


def programs_of(desktop):
    """The programs that the desktop starts: those its class names, and those of the classes it
    is made from."""
    return {program for kind in desktop.__mro__ for program in vars(kind).get("programs", ())}


# The desktops this machine can start, by name.
DESKTOPS = {desktop.name: desktop for family in FAMILIES for desktop in family.DESKTOPS}
# Every program that a desktop here may start: continuous integration looks for them after a run,
# to see that the tests left none running.
PROGRAMS = tuple(sorted(set().union(*map(programs_of, DESKTOPS.values()))))
X11 = tuple(name for name, desktop in DESKTOPS.items() if desktop.x11 and not desktop.opt_in)
WAYLAND = tuple(name for name, desktop in DESKTOPS.items() if desktop.wayland)
# An X11 desktop of each family that people run, as its users meet it, where this machine has
# it: openbox's, Xfce's, MATE's, Cinnamon's, and GNOME's and Plasma's Wayland sessions with X11
# programs, and Plasma's X11 session. The modules that take the longest run on these, rather
# than on every X11 desktop.
EACH_FAMILY = tuple(name for name in ("openbox", "xfwm4", "marco", "muffin", "mutter-xwayland",
                                      "kwin-x11", "kwin-xwayland") if name in DESKTOPS)

__all__ = ["DESKTOPS", "EACH_FAMILY", "FAMILIES", "MUTTER_FRAMES", "PROGRAMS", "WAYLAND", "X11",
           "Desktop", "KWinWayland", "KWinX11", "KWinXWayland", "Marco", "Metacity", "Muffin",
           "MutterWayland", "MutterX11", "MutterXWayland", "Openbox", "WaylandDesktop", "Weston",
           "Wine", "XDesktop", "Xfwm4", "bus_at"]
