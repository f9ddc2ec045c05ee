# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""Desktops of the tests' own: a display server, a window manager or compositor, and the buses a
desktop session has, all started for one test and stopped after it (harness.desktops.session).

Each family of desktops is a module here, naming in DESKTOPS those of its desktops that this
machine can start; adding a desktop is adding its class to its family's module, or a module to
FAMILIES, and its package to the tests' packages.
"""

from . import metacity, muffin, mutter, openbox, weston, wine
from .metacity import Metacity
from .muffin import Muffin
from .mutter import MUTTER_FRAMES, MutterWayland, MutterX11, MutterXWayland
from .openbox import Openbox
from .session import Desktop, WaylandDesktop, XDesktop, bus_at
from .weston import Weston
from .wine import Wine

FAMILIES = (openbox, metacity, muffin, mutter, weston, wine)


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

__all__ = ["DESKTOPS", "FAMILIES", "MUTTER_FRAMES", "PROGRAMS", "WAYLAND", "X11", "Desktop",
           "Metacity", "Muffin", "MutterWayland", "MutterX11", "MutterXWayland", "Openbox",
           "WaylandDesktop", "Weston", "Wine", "XDesktop", "bus_at"]
