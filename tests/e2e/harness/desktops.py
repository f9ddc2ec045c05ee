# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""Desktops of the tests' own: a display server, a window manager or compositor, and the buses a
desktop session has, all started for one test and stopped after it.

Nothing here reaches the person's own desktop. Every program started gets a home, XDG folders and
a runtime folder inside the test's temporary folder, and settings kept in memory, so the
person's own settings stay as they are. Each runs in a process group of its own, which is ended
whole when the desktop stops, whatever the test did.
"""

import os
import re
import shutil
import signal
import socket
import subprocess
import tempfile
from pathlib import Path

from gi.repository import Gio, GLib
from Xlib import X

from . import allowances
from .heldkeys import HeldKeys
from .keyboards import MutterKeyboard, MutterXKeyboard, XTestKeyboard
from .screencast import ScreenCast, start_media_server
from .waiting import wait_until
from .wineprefix import WinePrefix
from .xscreen import CastScreen, Clipboard, Mouse, Screen, WindowManager


# What the desktops' programs are given of the environment that the tests run in: where programs
# and libraries are found, and what a run sets for them on purpose, as the sanitizers' options and
# wine's settings. Nothing else of the person's comes through, so that no
# program here finds the person's session, service manager, sound server or screen reader.
PASSED_ON = ("PATH", "LD_LIBRARY_PATH", "PYTHONPATH", "PYTHONDONTWRITEBYTECODE")
PASSED_ON_PREFIXES = ("ASAN_", "LSAN_", "UBSAN_", "WINE")


def private_environment(folder):
    """The environment of a session whose home, XDG folders and runtime folder all lie in the
    folder, with GSettings kept in memory rather than in the person's dconf, and the locale every
    Debian machine has."""
    env = {name: value for name, value in os.environ.items()
           if name in PASSED_ON or name.startswith(PASSED_ON_PREFIXES)}
    env["LANG"] = "C.UTF-8"
    folders = {"HOME": "home", "XDG_CONFIG_HOME": "home/.config", "XDG_CACHE_HOME": "home/.cache",
               "XDG_DATA_HOME": "home/.local/share", "XDG_STATE_HOME": "home/.local/state",
               "XDG_RUNTIME_DIR": "runtime"}
    for name, path in folders.items():
        env[name] = str(folder / path)
        (folder / path).mkdir(parents=True, exist_ok=True)
    (folder / "runtime").chmod(0o700)
    env["GSETTINGS_BACKEND"] = "memory"
    return env


class Processes:
    """Programs started for a session, each in a process group of its own, with its output in a
    log of its own."""

    def __init__(self, folder):
        self.folder = folder
        self.running = []

    def start(self, name, command, env, ends_its_group=False, **options):
        """Starts a program; one that ends its group is asked to end alone, and ends what it
        started itself."""
        # A process group, not a session: the kernel gives each session a scheduling group of
        # its own, and on a busy machine Linux 6.18 left mutter in such a group, runnable, with
        # no time at all from a second after its start until the test gave up on it a minute
        # on. The sandbox gives the whole run one session, apart from the terminal's.
        with open(self.folder / f"{name}.log", "wb") as log:
            process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=log,
                                       stderr=subprocess.STDOUT, process_group=0, **options)
        process.name = name
        process.ends_its_group = ends_its_group
        self.running.append(process)
        return process

    def log(self, name):
        return (self.folder / f"{name}.log").read_text(errors="replace")

    def stop(self, process):
        """Ends the program and whatever it started in its group, politely first."""
        for sig in (signal.SIGTERM, signal.SIGKILL):
            try:
                if sig == signal.SIGTERM and process.ends_its_group:
                    os.kill(process.pid, sig)
                else:
                    os.killpg(process.pid, sig)
            except ProcessLookupError:
                pass
            try:
                process.wait(timeout=5)
                break
            except subprocess.TimeoutExpired:
                continue
        # What the program left in its group goes too.
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        if process in self.running:
            self.running.remove(process)

    def stop_all(self):
        while self.running:
            self.stop(self.running[-1])


class Desktop:
    """The parts every desktop has: the folder, the programs and the buses. Subclasses start the
    display server and the window manager or compositor."""

    name = None
    x11 = False
    wayland = False
    # The programs that a desktop of this kind starts, itself or through what it starts, each
    # class naming those of its own: a screen reader and Pobbin may run on any of them.
    programs = ("dbus-daemon", "at-spi-bus-launcher", "at-spi2-registryd", "orca", "Pobbin")
    # Whether tests run here only when it is asked for by name.
    opt_in = False

    def __init__(self, folder):
        self.folder = Path(folder)
        (self.folder / "logs").mkdir(parents=True, exist_ok=True)
        self.processes = Processes(self.folder / "logs")
        self.env = private_environment(self.folder)
        self.a11y_address = None
        self.held_keys = None
        self.keyboard = None
        self.assistive_tool = False

    def start(self):
        self.start_buses()

    def stop(self):
        if self.held_keys is not None:
            self.held_keys.close()
        self.processes.stop_all()

    def screenshot(self, path):
        """Saves what the desktop shows as a PNG file, and gives its path; or gives why there is
        none."""
        return f"{self.name} gives no picture of its screen"

    # A desktop's programs start in a few seconds, but on a machine whose every core is busy mutter
    # was seen to take more than 20: only a program that never starts waits out the whole time.
    STARTS_WITHIN = 60.0

    def wait_until_started(self, what, name, condition, seconds=STARTS_WITHIN):
        """Waits for a program to be ready; if it never is, says so with its log."""
        if not wait_until(condition, seconds=seconds):
            raise RuntimeError(f"{what} did not start:\n{self.processes.log(name)}")

    def start_and_wait_for_ready_line(self, what, name, command, seconds=STARTS_WITHIN):
        """Starts a program that writes a line to the file descriptor named in its command once
        it is ready, waits for that line, and gives it; if it never comes, says so with the
        program's log."""
        read, write = os.pipe()
        self.processes.start(name, [part.format(fd=write) for part in command], self.env,
                             pass_fds=(write,))
        os.close(write)
        os.set_blocking(read, False)
        written = bytearray()

        def line_or_end():
            try:
                chunk = os.read(read, 4096)
            except BlockingIOError:
                return False
            written.extend(chunk)
            # Nothing read, once the pipe's last writer has closed it.
            return b"\n" in written or not chunk
        try:
            wait_until(line_or_end, seconds=seconds)
        finally:
            os.close(read)
        line = written.partition(b"\n")[0].decode(errors="replace").strip()
        if not line:
            raise RuntimeError(f"{what} did not start:\n{self.processes.log(name)}")
        return line

    def start_buses(self):
        """The session bus, and on it the accessibility bus through which screen readers and
        other assistive tools reach programs."""
        # The bus prints its address once it takes clients: its socket is there a moment before.
        address = self.start_and_wait_for_ready_line(
            "The session bus", "dbus",
            ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address={fd}",
             f"--address=unix:path={self.env['XDG_RUNTIME_DIR']}/bus"])
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        self.bus = bus_at(self.env["DBUS_SESSION_BUS_ADDRESS"])

        self.processes.start("at-spi", ["/usr/libexec/at-spi-bus-launcher",
                                        "--launch-immediately"], self.env)
        self.wait_until_started("The accessibility bus", "at-spi",
                                lambda: self.has_owner("org.a11y.Bus"))
        # Programs find the accessibility bus through the session bus. Its address is not set in
        # their environment: Qt 6.4, given AT_SPI_BUS_ADDRESS, joins the bus but never
        # registers on it.
        self.a11y_address = self.call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                      "GetAddress")[0]
        self.held_keys = HeldKeys(bus_at(self.a11y_address), bus_at(self.a11y_address))

    def call(self, name, path, interface, method, parameters=None, reply="(s)"):
        result = self.bus.call_sync(name, path, interface, method, parameters,
                                    GLib.VariantType(reply) if reply else None,
                                    Gio.DBusCallFlags.NONE, 10000, None)
        return result.unpack() if result else None

    def has_owner(self, name):
        try:
            return self.call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                             "org.freedesktop.DBus", "NameHasOwner",
                             GLib.Variant("(s)", (name,)), "(b)")[0]
        except GLib.Error:
            return False

    def announce_screen_reader(self):
        """Tells programs that an assistive tool runs, as a screen reader does at its start. The
        setting lives in the session's own bus and in memory."""
        self.assistive_tool = True
        self.call("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled",
                                         GLib.Variant("b", True))), reply=None)

    def command(self, command):
        """How a command of the person's runs here."""
        return command

    def start_pobbin(self, program, *arguments, env=None):
        """Starts Pobbin on this desktop, with more environment where given. What it prints goes
        to the log "pobbin"."""
        return self.processes.start("pobbin", [program, *arguments], dict(self.env, **(env or {})))

    def stop_pobbin(self, pobbin):
        self.processes.stop(pobbin)


class XDesktop(Desktop):
    """An Xvfb screen with a window manager of a person's desktop."""

    x11 = True
    programs = ("Xvfb",)
    size = "1280x1024x24"
    # Whether the window manager moves a window that would run off the screen back onto it.
    keeps_windows_on_screen = False

    def __init__(self, folder, size=None):
        super().__init__(folder)
        self.size = size or self.size
        self.screen = self.window_manager = self.mouse = self.clipboard = None

    def start(self):
        self.start_xvfb()
        # The tests' one connection to the screen, open for as long as the desktop runs.
        self.screen = Screen(self.env["DISPLAY"])
        self.window_manager = WindowManager(self.screen)
        self.mouse = Mouse(self.screen)
        self.clipboard = Clipboard(self.env["DISPLAY"])
        xtest = self.keyboard = XTestKeyboard(self.screen)
        super().start()
        self.start_window_manager()
        # XTEST's first key has the X server take XTEST's own keyboard, and tell its clients of
        # the change; a window manager then takes its keys, such as alt+F4, anew, and a key
        # that comes meanwhile is lost. So a harmless key goes first, and the window manager is
        # given time to catch up with it.
        xtest.key("Shift_L")
        self.window_manager.wait_until_caught_up()

    def screenshot(self, path):
        self.screen.screenshot(path)
        return path

    def wait_until_input_delivered(self):
        """Waits until the X server has passed on to the programs every key and click sent so
        far: XTEST's are, once the server has answered after them."""
        self.screen.display.sync()

    def stop(self):
        if self.mouse is not None:
            self.mouse.close()
        if self.screen is not None:
            self.screen.close()
        super().stop()

    def start_xvfb(self):
        # Xvfb takes the first free display, and writes its number once it takes clients. An X
        # server resets when its last client leaves, and turns clients away while it does: this
        # one never resets, since programs come and go as the session starts.
        number = self.start_and_wait_for_ready_line("Xvfb", "xvfb", [
            "Xvfb", "-displayfd", "{fd}", "-screen", "0", self.size, "-nolisten", "tcp",
            "-noreset"])
        self.env["DISPLAY"] = f":{number}"

    def wm_running(self):
        return self.screen.wm_check_window() is not None

    def start_window_manager(self):
        raise NotImplementedError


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


class Metacity(XDesktop):
    name = "metacity"
    programs = ("metacity",)

    def start_window_manager(self):
        self.processes.start("metacity", ["metacity", "--sm-disable"], self.env)
        self.wait_until_started("metacity", "metacity", self.wm_running)


class WaylandDesktop(Desktop):
    """A Wayland compositor with no X server beside it, taking clients on a socket of its own."""

    wayland = True
    compositor = None

    def compositor_command(self, socket_name):
        raise NotImplementedError

    def serving(self, compositor):
        """Whether the compositor, once it takes clients, serves all that the tests ask of it."""
        return compositor.poll() is None

    def start(self):
        super().start()
        wayland_socket = Path(self.env["XDG_RUNTIME_DIR"]) / "wayland-pobbin"
        compositor = self.processes.start(
            self.compositor, self.compositor_command(wayland_socket.name), self.env)
        self.wait_until_started(self.compositor, self.compositor,
                                lambda: accepts(wayland_socket) and self.serving(compositor))
        self.env["WAYLAND_DISPLAY"] = wayland_socket.name


class Weston(WaylandDesktop):
    """weston's headless backend, with no seat, so nothing there has the keyboard."""

    name = "weston"
    compositor = "weston"
    programs = ("weston",)

    def compositor_command(self, socket_name):
        # No idle timeout blanks the output. The output is drawn, as a person's is, and weston's
        # screenshooter may take it: only the tests' own clients are there to ask.
        return ["weston", "--backend=headless-backend.so", f"--socket={socket_name}",
                "--idle-time=0", "--use-pixman", "--debug"]

    def screenshot(self, path):
        # The screenshooter saves the picture where it runs, under a name of its own.
        shots = self.folder / "screenshots"
        shots.mkdir(exist_ok=True)
        subprocess.run(["weston-screenshooter"], env=self.env, cwd=shots, check=True, timeout=30,
                       capture_output=True, text=True)
        taken = max(shots.glob("*.png"), key=lambda shot: shot.stat().st_mtime)
        shutil.move(taken, path)
        return path


def accepts(path):
    """Whether a server takes clients on the socket: it is there a moment before."""
    with socket.socket(socket.AF_UNIX) as client:
        try:
            client.connect(str(path))
        except OSError:
            return False
    return True


def bus_at(address):
    """A connection of this process's own to the message bus at the address."""
    return Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
        | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)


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


class MutterXWayland(MutterX11):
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

    def start_pobbin(self, program, *arguments, env=None):
        # Without Qt's Wayland plugin, as the package has it, Qt takes X11 here.
        process = super().start_pobbin(program, *arguments,
                                       env=dict(env or {}, QT_QPA_PLATFORM="xcb"))
        # XWayland hears of mutter's keys only while one of its own windows has the focus, and a
        # key that comes as a window takes it may be lost: once Pobbin's window has it, a
        # modifier shows when keys reach Pobbin, but for the allowance of a screen reader about.
        # A window that never comes leaves that for the test to find.
        def focused():
            active = self.screen.active()
            owner = active and self.screen.property(active, "_NET_WM_PID")
            return bool(owner) and owner[0] == process.pid
        if not allowances.screen_reader_would_hear_the_keyboard_check(self) \
                and wait_until(focused, seconds=20.0):
            self.wait_until_keyboard_reaches_x()
        return process

    def stop(self):
        if self.cast is not None:
            self.cast.stop()
        super().stop()


class Wine(Openbox):
    """Windows programs under wine, on an openbox desktop, each desktop with a wine prefix of its
    own (harness.wineprefix), copied from the template given. Pobbin is Pobbin.exe there. Wine
    gets neither sound nor the means to write into the person's desktop menus, and no wine
    process outlives the desktop."""

    name = "wine"
    # The suite on Linux has no Pobbin.exe to test.
    opt_in = True
    # No audio driver, no menu entries; no browser or .NET runtime is offered for install.
    DLL_OVERRIDES = ("winealsa.drv,winepulse.drv,wineoss.drv=d;winemenubuilder.exe=d;"
                     "mscoree,mshtml=d")

    def __init__(self, folder, size=None, template=None):
        super().__init__(folder, size)
        self.env.update(WINEDEBUG="-all", WINEDLLOVERRIDES=self.DLL_OVERRIDES)
        self.prefix = WinePrefix(self.folder, self.env, template)

    def start_buses(self):
        # Wine's programs join no bus.
        pass

    def start(self):
        super().start()
        self.window_manager.ping_answer = X.SubstructureNotifyMask
        self.env["WINEPREFIX"] = str(self.prefix.make())

    def stop(self):
        # While the X server of what runs there yet is still there.
        self.prefix.stop()
        super().stop()
        self.prefix.remove()

    def command(self, command):
        return ["wine", *command]

    def start_pobbin(self, program, *arguments, env=None):
        # Wine hands a program no QT_ variables, but hands on each WINEQT_ one as a QT_ one.
        windows = {f"WINE{name}" if name.startswith("QT_") else name: value
                   for name, value in (env or {}).items()}
        return super().start_pobbin("wine", program, *arguments, env=windows)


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


def programs_of(desktop):
    """The programs that the desktop starts: those its class names, and those of the classes it
    is made from."""
    return {program for kind in desktop.__mro__ for program in vars(kind).get("programs", ())}


# The desktops this machine can start: mutter on X11 only where mutter still has it.
DESKTOPS = {desktop.name: desktop
            for desktop in (Openbox, Metacity, *([MutterX11] if mutter_manages_x11() else []),
                            MutterXWayland, Weston, MutterWayland, Wine)}
# Every program that a desktop here may start: continuous integration looks for them after a run,
# to see that the tests left none running.
PROGRAMS = tuple(sorted(set().union(*map(programs_of, DESKTOPS.values()))))
X11 = tuple(name for name, desktop in DESKTOPS.items() if desktop.x11 and not desktop.opt_in)
WAYLAND = tuple(name for name, desktop in DESKTOPS.items() if desktop.wayland)
