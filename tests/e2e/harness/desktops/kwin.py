# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""KDE's KWin: kwin_x11 managing an X screen, as Plasma's X11 session has it; kwin_wayland,
headless, with the XWayland it starts, as Plasma's Wayland session meets an X11 program; and
kwin_wayland as a Wayland compositor."""

import functools
import os
import re
import shutil
import subprocess
import tempfile
import threading
from pathlib import Path

from gi.repository import Gio, GLib

from ..keyboards import KWinFakeInput, KWinKeyboard
from ..screencast import pixels_in, save_picture
from ..waiting import wait_until
from ..xscreen import CastScreen, Clipboard, ConfiguringWindowManager, Mouse
from .session import Desktop, WaylandDesktop, XDesktop, XWaylandSession, accepts


# KDE Frameworks 6's shortcut service, which Plasma's X11 session starts beside kwin_x11; KWin 5
# has the bus start KDE Frameworks 5's, kglobalaccel5, as it asks for it.
SHORTCUTS = Path("/usr/lib/x86_64-linux-gnu/libexec/kglobalacceld")
SHORTCUTS_SERVICE = "org.kde.kglobalaccel"


class KWinX11(XDesktop):
    """KWin managing an Xvfb screen, with Plasma's title bars; keys come through XTEST, and
    KWin's shortcuts, alt+F4 among them, through the shortcut service."""

    name = "kwin-x11"
    programs = ("kwin_x11", "kglobalaccel5", "kglobalacceld")
    window_manager_kind = ConfiguringWindowManager
    keeps_windows_on_screen = True

    def start_window_manager(self):
        if SHORTCUTS.exists():
            self.processes.start("kglobalacceld", [str(SHORTCUTS)], self.env)
            self.wait_until_started("The shortcut service", "kglobalacceld",
                                    lambda: self.has_owner(SHORTCUTS_SERVICE))
        self.processes.start("kwin_x11", ["kwin_x11", "--replace"], self.env)
        self.wait_until_started("kwin_x11", "kwin_x11", self.wm_running)


class ScreenShot:
    """What KWin shows a person, through its screenshot service, as a person's screenshot tool
    takes it: KWin writes the picture into a pipe, and says its size and format."""

    SERVICE = "org.kde.KWin"
    # Qt's image formats that KWin writes: 32 bits a pixel, blue, green, red, then alpha or none.
    FORMATS = {4, 5, 6}

    def __init__(self, desktop):
        self.desktop = desktop

    def take(self):
        """What the screen shows: (width, height, rows of RGB bytes)."""
        read, write = os.pipe()
        fds = Gio.UnixFDList.new()
        fds.append(write)
        os.close(write)
        picture = bytearray()

        def take_in():
            while chunk := os.read(read, 1 << 20):
                picture.extend(chunk)
        reader = threading.Thread(target=take_in, daemon=True)
        reader.start()
        try:
            result, _ = self.desktop.bus.call_with_unix_fd_list_sync(
                self.SERVICE, "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
                "CaptureWorkspace", GLib.Variant("(a{sv}h)", ({}, 0)),
                GLib.VariantType("(a{sv})"), Gio.DBusCallFlags.NONE, 10000, fds, None)
        finally:
            # KWin holds the pipe's other end now: this process's copy goes, so that the reader
            # sees the end once KWin has written the picture.
            fds = None
        reader.join(30)
        os.close(read)
        said = result.unpack()[0]
        width, height, stride = said["width"], said["height"], said["stride"]
        if said.get("format") not in self.FORMATS or len(picture) < stride * height:
            raise RuntimeError(f"KWin's screenshot came as {said}, in {len(picture)} bytes")
        rows = []
        for top in range(0, stride * height, stride):
            row = picture[top:top + 4 * width]
            rgb = bytearray(3 * width)
            rgb[0::3], rgb[1::3], rgb[2::3] = row[2::4], row[1::4], row[0::4]
            rows.append(bytes(rgb))
        return width, height, rows

    def wait_for_pixels(self, rect):
        return pixels_in(self.take(), rect)

    def screenshot(self, path):
        return save_picture(self.take(), path)


class WindowedScreen:
    """What KWin shows a person, where kwin_wayland draws its screen into a window of its own on
    an X server (its X11 backend, `--x11-display`): that window fills the X server's screen, and
    its root window holds the picture. It is read by ImageMagick's import, in a process of its
    own: python-xlib keeps the events of the extensions of every X server it meets in one table,
    and two servers that number them apart, as Xvfb and XWayland, break it."""

    def __init__(self, display):
        self.display = display

    def wait_for_pixels(self, rect):
        # Told of the display by its environment: import takes a -display after -silent for none.
        rgb = subprocess.run(
            ["import", "-silent", "-window", "root", "-crop",
             f"{rect.width}x{rect.height}+{rect.left}+{rect.top}", "-depth", "8", "rgb:-"],
            check=True, timeout=30, capture_output=True,
            env=dict(os.environ, DISPLAY=self.display)).stdout
        stride = 3 * rect.width
        return [[tuple(rgb[top + 3 * x:top + 3 * x + 3]) for x in range(rect.width)]
                for top in range(0, stride * rect.height, stride)]

    def screenshot(self, path):
        subprocess.run(["import", "-display", self.display, "-window", "root", str(path)],
                       check=True, timeout=30, capture_output=True)
        return path


def start_kwin_wayland(desktop, arguments, env):
    """Starts kwin_wayland with the arguments. Where this machine holds back the capability that
    Debian's kwin_wayland carries (cap_sys_resource or cap_sys_nice), as a container may, the
    kernel refuses to run it at all: a copy of it without the capability runs in its place."""
    try:
        return desktop.processes.start("kwin_wayland", ["kwin_wayland", *arguments], env)
    except PermissionError:
        copy = desktop.folder / "kwin_wayland"
        shutil.copyfile(shutil.which("kwin_wayland"), copy)
        copy.chmod(0o755)
        return desktop.processes.start("kwin_wayland", [str(copy), *arguments], env)


class KWinPointer(KWinFakeInput):
    """The pointer of a Plasma desktop, as a person's mouse moves it and presses its first button,
    through KWin's fake input: KWin moves its own pointer, and hands the button to the window under
    it, to an X11 window through XWayland, which puts the X server's pointer where KWin's stands.

    Each press or release goes once the one before is on the X server: KWin hands them on over
    XWayland's Wayland connection, which holds only so much that XWayland has not read yet, and
    under KWin 5.27 (Debian 12) a flood of clicks sent at once filled it, and libwayland cut
    XWayland off ("error in client communication"), and every X11 program with it."""

    # The first button, by its Linux input code, the code that KWin takes.
    BTN_LEFT = 0x110

    def __init__(self, desktop, screen):
        super().__init__(desktop, "to move the pointer and click")
        self.screen = screen

    def move(self, x, y):
        self._send(self.fake_input, self.POINTER_MOTION_ABSOLUTE,
                   self._fixed(x) + self._fixed(y))

    def button(self, pressed):
        self._send(self.fake_input, self.BUTTON,
                   self._uint(self.BTN_LEFT) + self._uint(int(pressed)))
        self._round_trip()
        # A click that KWin keeps for itself, as one on its title bar, never reaches the X
        # server: a click at a person's pace checks that it did.
        wait_until(self.screen.button_down, until=lambda down: down == pressed, seconds=0.5,
                   every=0.001)


class KWinXWayland(XWaylandSession, KWinX11):
    """Plasma's Wayland session as an X11 program meets it: kwin_wayland with the X server it
    starts beside itself, XWayland, and Pobbin run on that, as the package's Pobbin runs there.
    Keys and clicks come through KWin, as a person's do, and go from KWin to XWayland.
    XWayland's root window holds no picture: where KWin's screenshot service can take its
    virtual screen, what the screen shows comes from there; where it cannot, kwin_wayland draws
    its screen into a window on an Xvfb of the desktop's own instead, which holds the picture."""

    name = "kwin-xwayland"
    programs = ("kwin_wayland", "Xwayland")
    picture = None
    pointer = None
    kwin = None

    def start(self):
        Desktop.start(self)
        # The folder of the X servers' sockets must be there first, as an X server leaves it.
        sockets = Path("/tmp/.X11-unix")
        if not sockets.exists():
            sockets.mkdir()
            sockets.chmod(0o1777)
        # KWin starts the programs it is given once XWayland takes clients, with XWayland's
        # display (and its key, where it makes one) in their environment: this one says which.
        said = self.folder / "xwayland"
        report = self.folder / "report-xwayland"
        report.write_text(f'#!/bin/sh\necho "$DISPLAY ${{XAUTHORITY:-}}" > "{said}.new"\n'
                          f'mv "{said}.new" "{said}"\n')
        report.chmod(0o755)
        width, height = self.size.split("x")[:2]
        if kwin_wayland_shows_its_screen():
            self.picture = ScreenShot(self)
            output = ["--virtual"]
        else:
            # The X server that KWin draws into, the root window of which is all KWin's screen.
            self.start_xvfb()
            host = self.env.pop("DISPLAY")
            self.picture = WindowedScreen(host)
            output = ["--x11-display", host]
        # The screenshot service answers only the programs that a desktop entry of theirs lets
        # take the screen, as a person's screenshot tool; in the tests' session, the tests.
        kwin = self.kwin = start_kwin_wayland(self, [
            *output, "--xwayland", "--socket", "wayland-pobbin", "--width", width,
            "--height", height, "--no-lockscreen", str(report)],
            dict(self.env, KWIN_SCREENSHOT_NO_PERMISSION_CHECKS="1",
                 KWIN_WAYLAND_NO_PERMISSION_CHECKS="1"))
        self.wait_until_started("kwin_wayland", "kwin_wayland",
                                lambda: kwin.poll() is None and said.exists())
        display, _, xauthority = said.read_text().strip().partition(" ")
        self.env["WAYLAND_DISPLAY"] = "wayland-pobbin"
        self.env["DISPLAY"] = display
        if xauthority:
            self.env["XAUTHORITY"] = xauthority
        self.screen = CastScreen(display, xauthority or None, self.picture)
        self.window_manager = self.window_manager_kind(self.screen)
        # The clicks come through KWin, as a person's: XWayland moves the X server's pointer to
        # where KWin's stands whenever the windows' stacking changes, so a pointer moved in the X
        # server alone would jump back to KWin's, between a click's press and its release at
        # times. And XWayland under KWin 6.7 hands XTEST's input to KWin through an input socket
        # of KWin's (libei), which asks the person first whether to take it.
        self.pointer = KWinPointer(self, self.screen)
        self.mouse = Mouse(self.screen, self.pointer)
        self.clipboard = Clipboard(display, xauthority or None)
        self.wait_until_started("kwin_wayland", "kwin_wayland", self.wm_running)
        self.keyboard = KWinKeyboard(self, self.screen)

    def stop(self):
        for device in (self.keyboard, self.pointer):
            if isinstance(device, KWinFakeInput):
                device.close()
        asked = self.kwin is not None and kwin_asked_the_person(self.kwin.pid)
        super().stop()
        if asked:
            raise RuntimeError(f"KWin asked the person whether to take {asked}'s input: a program "
                               "on XWayland sent input through XTEST")

    def key_read_at_one_instant(self, *names):
        # XTEST's input goes to KWin 6.7 through the input socket, and it asks the person first.
        self.keyboard.key_read_at_one_instant(*names)

    def wait_until_keyboard_reaches_x(self):
        def shift_down():
            self.keyboard.send_key("Shift_L", True)
            if self.screen.key_down("Shift_L"):
                return True
            self.keyboard.send_key("Shift_L", False)
            return False
        self.wait_until_started("KWin's keyboard", "kwin_wayland", shift_down)
        self.keyboard.send_key("Shift_L", False)


class KWinWayland(WaylandDesktop):
    """kwin_wayland on a virtual screen of its own, with no X server; keys come through KWin's
    fake input protocol, as from a keyboard."""

    name = "kwin-wayland"
    compositor = "kwin_wayland"
    programs = ("kwin_wayland",)

    def start(self):
        Desktop.start(self)
        width, height = XDesktop.size.split("x")[:2]
        kwin = start_kwin_wayland(self, [
            "--virtual", "--socket", "wayland-pobbin", "--width", width, "--height", height,
            "--no-lockscreen"],
            dict(self.env, KWIN_SCREENSHOT_NO_PERMISSION_CHECKS="1",
                 KWIN_WAYLAND_NO_PERMISSION_CHECKS="1"))
        wayland_socket = Path(self.env["XDG_RUNTIME_DIR"]) / "wayland-pobbin"
        self.wait_until_started("kwin_wayland", "kwin_wayland", lambda: kwin.poll() is None
                                and accepts(wayland_socket) and self.has_owner("org.kde.KWin"))
        self.env["WAYLAND_DISPLAY"] = wayland_socket.name
        self.keyboard = KWinKeyboard(self)

    def screenshot(self, path):
        return ScreenShot(self).screenshot(path)

    def stop(self):
        if self.keyboard is not None:
            self.keyboard.close()
        super().stop()


def kwin_asked_the_person(pid):
    """The program that KWin, running as the process, is asking the person about, or None. XWayland
    under KWin 6.7 hands what its programs send through XTEST on to KWin through an input socket
    of KWin's (libei), and KWin takes none of it until the person has allowed the program in a
    dialog of kwin_eis_prompter's (src/plugins/eis/xwaylandeiscontext.cpp of KWin 6.7.4), unless
    the person's settings say not to ask: the tests' keys and clicks go through KWin instead."""
    for stat in Path("/proc").glob("[0-9]*/stat"):
        try:
            said = stat.read_text()
            command = (stat.parent / "cmdline").read_bytes().split(b"\0")
        except OSError:
            continue
        # The parent's ID, the second field after the program's name (which the kernel cuts
        # to 15 characters: the command line gives it whole).
        parent = int(said[said.rindex(")") + 2:].split()[1])
        if parent == pid and Path(command[0].decode(errors="replace")).name == \
                "kwin_eis_prompter":
            return command[command.index(b"--client") + 1].decode() \
                if b"--client" in command[:-1] else "a program"
    return None


@functools.cache
def kwin_wayland_version():
    """The installed kwin_wayland's version, (major, minor), or None where it says none. It says
    it with no display."""
    with tempfile.TemporaryDirectory(prefix="pobbin-kwin-version-") as home:
        env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=home)
        try:
            said = subprocess.run(["kwin_wayland", "--version"], capture_output=True, text=True,
                                  timeout=30, env=env).stdout
        except (OSError, subprocess.TimeoutExpired):
            # The desktops say, as they start, what keeps kwin_wayland from running.
            return None
    version = re.search(r"(\d+)\.(\d+)", said)
    return version and (int(version.group(1)), int(version.group(2)))


def kwin_wayland_shows_its_screen():
    """Whether KWin's screenshot service takes a picture of kwin_wayland's virtual screen here.
    KWin 6 draws it with OpenGL only on a GPU's render node, and with none, as in a container,
    draws it with QPainter, and its screenshot service then cancels every capture (KWin 6.3 and
    6.7); KWin 5 draws with OpenGL through Mesa's software renderer."""
    version = kwin_wayland_version()
    return version is None or version < (6, 0) or any(Path("/dev/dri").glob("renderD*"))


DESKTOPS = (KWinX11, KWinXWayland, KWinWayland)
