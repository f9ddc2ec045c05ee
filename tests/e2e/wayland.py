# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""What a Wayland compositor is told of Pobbin's windows, read from the protocol that Pobbin
speaks to it (as WAYLAND_DEBUG=1 prints it): no X tool reaches a Wayland client."""

import re

# "[1234567.890]  -> xdg_toplevel@14.set_title(" ")". The time is a 32-bit count of microseconds
# that wraps every 72 minutes, printed seven digits wide before the point: a smaller count is
# padded with spaces. libwayland 1.23 names the event queue after the time, and writes an object
# as xdg_toplevel#14: "[1234567.890] {Default Queue}  -> xdg_toplevel#14.set_title(" ")".
REQUEST = re.compile(r"^\[ *[\d.]+\] (?:\{[^}]*\} )? -> (\w+[@#]\d+)\.(\w+)\((.*)\)$")
OBJECT = re.compile(r"\w+[@#]\d+")


class Toplevel:
    """A window as the compositor knows it."""

    def __init__(self, objects):
        self.objects = objects  # its xdg_toplevel, xdg_surface and wl_surface
        self.title = None
        self.app_id = None
        self.configured = False
        self.drawn = False
        self.destroyed = False


def toplevels(protocol_log):
    """Every toplevel that Pobbin has made so far, in order."""
    made, surfaces, live = [], {}, {}
    with open(protocol_log, encoding="utf-8", errors="replace") as log:
        for line in log:
            request = REQUEST.match(line)
            if request is None:
                continue
            target, name, args = request.groups()
            # One spelling of an object whichever libwayland wrote the line.
            target = target.replace("#", "@")
            objects = [found.replace("#", "@") for found in OBJECT.findall(args)]
            if name == "get_xdg_surface":
                surfaces[objects[0]] = objects[1]
            elif name == "get_toplevel":
                made.append(Toplevel({objects[0], target, surfaces[target]}))
                live.update(dict.fromkeys(made[-1].objects, made[-1]))
            elif target in live:
                toplevel = live[target]
                if name in ("set_title", "set_app_id"):
                    setattr(toplevel, name[4:], args[1:-1])
                elif name == "ack_configure":
                    toplevel.configured = True
                elif name == "attach" and objects and toplevel.configured:
                    # A buffer after the compositor's first configure puts the window on screen.
                    toplevel.drawn = True
                elif name == "destroy" and target.startswith("xdg_toplevel@"):
                    toplevel.destroyed = True
                    for key in toplevel.objects:
                        del live[key]
    return made


def shown(protocol_log):
    """The titles of the windows Pobbin has on the screen, in the order they were made."""
    return [toplevel.title for toplevel in toplevels(protocol_log)
            if toplevel.drawn and not toplevel.destroyed]
