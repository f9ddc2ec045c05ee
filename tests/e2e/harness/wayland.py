# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""What a Wayland compositor is told of Pobbin's windows, read from the protocol that Pobbin
speaks to it (as WAYLAND_DEBUG=1 prints it): no X tool reaches a Wayland client."""

import re

# A request, "[1234567.890]  -> xdg_toplevel@14.set_title(" ")", or an event, which has no arrow.
# The time is a 32-bit count of microseconds that wraps every 72 minutes, printed seven digits
# wide before the point: a smaller count is padded with spaces. From wayland 1.26 on it is the
# time of day instead, "[16:47:01.649128]", which wraps at midnight. Newer wayland-clients name
# the event queue in braces, mark events for objects already gone as discarded, and write
# "xdg_toplevel#14".
MESSAGE = re.compile(r"^\[(?: *(?P<count>\d+)\.(?P<fraction>\d+)"
                     r"|(?P<hours>\d\d):(?P<minutes>\d\d):(?P<seconds>\d\d)\.(?P<micro>\d{6}))\] "
                     r"(?:TID#\d+ )?(?:\{[^}]*\} )?(?P<discarded>discarded )?(?P<arrow> -> )?"
                     r"(?P<target>\w+[@#]\d+)\.(?P<name>\w+)\((?P<args>.*)\)$")
OBJECT = re.compile(r"\w+[@#]\d+")


class Toplevel:
    """A window as the compositor knows it."""

    def __init__(self, objects, surface):
        self.objects = objects  # its xdg_toplevel, xdg_surface and wl_surface
        self.surface = surface
        self.title = None
        self.app_id = None
        self.configured = False
        self.drawn = False
        self.destroyed = False


class Protocol:
    """The protocol log, read as it grows: every toplevel that Pobbin has made so far, in order,
    the one with the keyboard, and every key read. The compositor can print the protocol too
    (WAYLAND_DEBUG=server), where the arrow marks the events. A reader that keeps more of it, as
    a benchmark does, extends _take, _request and _event."""

    def __init__(self, path, printed_by_compositor=False):
        self.path = path
        self.printed_by_compositor = printed_by_compositor
        self.offset = 0
        self.made, self.surfaces, self.live = [], {}, {}
        self.focus = None
        self.keys = []  # every key event, as (key, pressed), the key by its evdev code

    def read(self):
        with open(self.path, "rb") as log:
            log.seek(self.offset)
            text = log.read()
        # A line still being written waits for the next read.
        text = text[:text.rfind(b"\n") + 1]
        self.offset += len(text)
        for line in text.decode("utf-8", errors="replace").splitlines():
            message = MESSAGE.match(line)
            if message is not None and not message["discarded"]:
                self._take(message)
        return self.made

    def _take(self, message):
        arrow, target, name, args = message.group("arrow", "target", "name", "args")
        target = target.replace("#", "@")
        objects = [o.replace("#", "@") for o in OBJECT.findall(args)]
        if bool(arrow) != self.printed_by_compositor:
            self._request(target, name, args, objects)
        else:
            self._event(target, name, args, objects)

    def _request(self, target, name, args, objects):
        if name == "get_xdg_surface":
            self.surfaces[objects[0]] = objects[1]
        elif name == "get_toplevel":
            surface = self.surfaces[target]
            self.made.append(Toplevel({objects[0], target, surface}, surface))
            self.live.update(dict.fromkeys(self.made[-1].objects, self.made[-1]))
        elif target in self.live:
            toplevel = self.live[target]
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
                    del self.live[key]
                if self.focus is toplevel:
                    self.focus = None

    def _event(self, target, name, args, objects):
        if target.startswith("wl_keyboard@"):
            if name == "enter":
                self.focus = self.live.get(objects[0])
            elif name == "leave":
                self.focus = None
            elif name == "key":
                # serial, time, key, state: 1 pressed, 0 released; 2 a repeat of a key held down,
                # which compositors send of themselves from wl_keyboard 10 on (mutter 50)
                _, _, key, state = args.split(", ")
                if state != "2":
                    self.keys.append((int(key), state == "1"))


def toplevels(protocol_log):
    """Every toplevel that Pobbin has made so far, in order."""
    return Protocol(protocol_log).read()


def shown(protocol_log):
    """The titles of the windows Pobbin has on the screen, in the order they were made."""
    return [toplevel.title for toplevel in toplevels(protocol_log)
            if toplevel.drawn and not toplevel.destroyed]
