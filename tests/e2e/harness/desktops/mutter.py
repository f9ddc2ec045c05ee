# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""GNOME's mutter: on X11 where the mutter installed still manages X screens, as GNOME's
Wayland session with X11 programs through XWayland, and as a Wayland compositor."""

import os
import re
import subprocess
import tempfile
from pathlib import Path

from ..keyboards import MutterKeyboard, MutterXKeyboard
from ..screencast import ScreenCast, start_media_server
from ..waiting import wait_until
from ..xscreen import CastScreen, Clipboard, Mouse, WindowManager
from .session import Desktop, WaylandDesktop, XDesktop, XWaylandSession


# The program in which mutter 48 and later draw the frames of X windows.
MUTTER_FRAMES = Path("/usr/libexec/mutter-x11-frames")


def mutter_serving(desktop, mutter):
    # mutter takes its names on the bus from its main loop: once they are there, it serves.
    return mutter.poll() is None and desktop.has_owner(MutterKeyboard.SERVICE)


class MutterX11(XDesktop):
    """GNOME's window manager and compositor, mutter, managing an Xvfb screen; keys come through
    mutter as from a keyboard on a GNOME desktop."""

    name = "mutter-x11"
    programs = ("mutter", "mutter-x11-frames")
    keeps_windows_on_screen = True

    def start_window_manager(self):
        mutter = self.processes.start("mutter", ["mutter", "--x11", "--replace", "--sm-disable"],
                                      self.env)
        self.wait_until_started("mutter", "mutter",
                                lambda: mutter_serving(self, mutter) and self.wm_running())
        # mutter 48, which draws the windows' frames in a program of its own, hands each click
        # on a window it frames to what its compositor shows there; mutter 43 leaves the clicks
        # to the X server.
        self.screen.clicks_follow_the_picture = MUTTER_FRAMES.exists()
        self.keyboard = MutterKeyboard(self)
        self.wait_until_keyboard_reaches_x()

    def wait_until_keyboard_reaches_x(self):
        """Waits until mutter's keyboard reaches the X server: it comes up a while after its
        first key, and drops what comes before. The X server shows when it is there."""
        def shift_down():
            self.keyboard.send_key("Shift_L", True)
            return wait_until(lambda: self.screen.key_down("Shift_L"), seconds=1.0)
        self.wait_until_started("mutter's keyboard", "mutter", shift_down)
        self.keyboard.send_key("Shift_L", False)
        self.wait_until_started("mutter's keyboard", "mutter",
                                lambda: not self.screen.key_down("Shift_L"))

    def wait_until_input_delivered(self):
        # mutter passes its keys on to the X server in turn, a moment after it is sent them: once
        # a modifier sent last is down there, all that came before it has been passed on.
        for pressed in (True, False):
            self.keyboard.send_key("Shift_L", pressed)
            down = wait_until(lambda: self.screen.key_down("Shift_L"),
                              until=lambda down: down == pressed)
            assert down == pressed, "mutter did not pass its keys on to the X server"


class MutterWayland(WaylandDesktop):
    """mutter as GNOME's Wayland compositor, headless, on one virtual monitor of its own; keys
    come through mutter as from a keyboard."""

    name = "mutter-wayland"
    compositor = "mutter"
    programs = ("mutter", "pipewire", "wireplumber")
    cast = None

    def compositor_command(self, socket_name):
        return ["mutter", "--wayland", "--headless", "--no-x11", "--virtual-monitor", "1280x1024",
                "--wayland-display", socket_name]

    def serving(self, compositor):
        return mutter_serving(self, compositor)

    def screenshot(self, path):
        # Only for a picture, once a test has failed: nothing else here reads the screen.
        if self.cast is None:
            start_media_server(self)
            self.cast = ScreenCast(self)
        return self.cast.screenshot(path)

    def stop(self):
        if self.cast is not None:
            self.cast.stop()
        super().stop()

    def start(self):
        super().start()
        self.keyboard = MutterKeyboard(self)


class MutterXWayland(XWaylandSession, MutterX11):
    """GNOME's Wayland session as an X11 program meets it: mutter, headless, with the X server
    it starts beside itself, XWayland, and Pobbin run on that, as the package's Pobbin runs
    there. What the screen shows comes from mutter's screen cast, since XWayland's root window
    holds no picture; keys come through mutter."""

    name = "mutter-xwayland"
    programs = ("Xwayland", "pipewire", "wireplumber")
    cast = None

    def start(self):
        Desktop.start(self)
        start_media_server(self)
        # mutter takes the first free display number for XWayland and says which; the folder
        # of the X servers' sockets must be there first, as an X server leaves it.
        sockets = Path("/tmp/.X11-unix")
        if not sockets.exists():
            sockets.mkdir()
            sockets.chmod(0o1777)
        wayland_socket = "wayland-pobbin"
        # mutter 48 and later draw the X windows' frames in a GTK program of their own, which
        # names each frame after its window; kept off the accessibility bus, it leaves the
        # screen reader to speak of Pobbin alone.
        # mutter ends XWayland as it ends: mutter 50, ended along with XWayland, finds XWayland
        # gone on its way out, and hangs until it is killed.
        mutter = self.processes.start("mutter", [
            "mutter", "--wayland", "--headless", "--virtual-monitor", self.size.rsplit("x", 1)[0],
            "--wayland-display", wayland_socket], dict(self.env, GTK_A11Y="none"),
            ends_its_group=True)
        chosen = re.compile(r"Using public X11 display (:\d+)")
        self.wait_until_started("mutter", "mutter", lambda: mutter_serving(self, mutter)
                                and chosen.search(self.processes.log("mutter")))
        self.env["WAYLAND_DISPLAY"] = wayland_socket
        self.env["DISPLAY"] = chosen.search(self.processes.log("mutter")).group(1)
        # XWayland lets in only those who hold its key, as GNOME's programs do.
        keys = sorted(Path(self.env["XDG_RUNTIME_DIR"]).glob(".mutter-Xwaylandauth.*"))
        if not keys:
            raise RuntimeError(f"mutter gave XWayland no key:\n{self.processes.log('mutter')}")
        self.env["XAUTHORITY"] = str(keys[0])
        self.cast = ScreenCast(self)
        self.screen = CastScreen(self.env["DISPLAY"], self.env["XAUTHORITY"], self.cast)
        self.window_manager = WindowManager(self.screen)
        self.mouse = Mouse(self.screen)
        self.clipboard = Clipboard(self.env["DISPLAY"], self.env["XAUTHORITY"])
        self.wait_until_started("mutter", "mutter", self.wm_running)
        self.keyboard = MutterXKeyboard(self, self.screen)

    def stop(self):
        if self.cast is not None:
            self.cast.stop()
        super().stop()



def mutter_manages_x11():
    """Whether the mutter installed can still manage an X screen: since GNOME 49 it is a Wayland
    compositor alone, and its --x11 has gone. Its help says so at once, with no display. With no
    mutter installed there is none to manage one (and the other mutter desktops say, as they
    start, that mutter is missing); a help that fails leaves unknown which desktops there are,
    and says so."""
    unknown = "so it is unknown whether mutter manages X screens here, and the desktop mutter-x11 " \
        "with them"
    # Even to give its help, mutter makes its cache folder: in a home of its own, not the person's.
    with tempfile.TemporaryDirectory(prefix="pobbin-mutter-help-") as home:
        env = dict(os.environ, HOME=home, XDG_CACHE_HOME=f"{home}/.cache")
        try:
            helped = subprocess.run(["mutter", "--help"], capture_output=True, text=True,
                                    timeout=30, env=env)
        except FileNotFoundError:
            return False
        except subprocess.TimeoutExpired:
            raise RuntimeError(f"`mutter --help` gave no answer in 30 seconds, {unknown}") \
                from None
    said = helped.stdout + helped.stderr
    if helped.returncode != 0:
        raise RuntimeError(f"`mutter --help` failed with status {helped.returncode}, {unknown}; "
                           f"it said:\n{said}")
    return "--x11" in said


# mutter on X11 only where mutter still has it.
DESKTOPS = (*([MutterX11] if mutter_manages_x11() else []), MutterXWayland, MutterWayland)
