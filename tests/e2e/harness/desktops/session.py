# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""What every desktop of the tests' own has: a folder, the programs started in it, each in a
process group of its own, and the buses of a desktop session; and the two kinds of desktop, an X
server with a window manager and a Wayland compositor. Each family of desktops has a module of
its own beside this one.

Nothing here reaches the person's own desktop. Every program started gets a home, XDG folders and
a runtime folder inside the test's temporary folder, and settings kept in memory, so the
person's own settings stay as they are. Each runs in a process group of its own, which is ended
whole when the desktop stops, whatever the test did.
"""

import os
import signal
import socket
import subprocess
from pathlib import Path

from gi.repository import Gio, GLib

from .. import allowances
from ..heldkeys import HeldKeys
from ..keyboards import XTestKeyboard
from ..waiting import wait_until
from ..xscreen import Clipboard, Mouse, Screen, WindowManager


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
    # How the tests ask the window manager what a person asks of it.
    window_manager_kind = WindowManager

    def __init__(self, folder, size=None):
        super().__init__(folder)
        self.size = size or self.size
        self.screen = self.window_manager = self.mouse = self.clipboard = None

    def start(self):
        self.start_xvfb()
        # The tests' one connection to the screen, open for as long as the desktop runs.
        self.screen = Screen(self.env["DISPLAY"])
        self.window_manager = self.window_manager_kind(self.screen)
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

    def key_read_at_one_instant(self, *names):
        """Presses and releases keys in turn, so that the X server stamps them all with one
        instant, as it does with a person's keys that it reads at once: through XTEST, unless
        the desktop's keyboard says otherwise."""
        XTestKeyboard(self.screen).key_read_at_one_instant(*names)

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



class XWaylandSession:
    """What a Wayland session gives an X11 program, made with an X desktop whose X server is the
    XWayland that its compositor starts, and whose keys come through the compositor: Pobbin runs
    there as the package's Pobbin does. The desktop says how it waits until its compositor's keys
    reach the X server (wait_until_keyboard_reaches_x)."""

    def start_pobbin(self, program, *arguments, env=None):
        # Without Qt's Wayland plugin, as the package has it, Qt takes X11 here.
        process = super().start_pobbin(program, *arguments,
                                       env=dict(env or {}, QT_QPA_PLATFORM="xcb"))
        # XWayland hears of the compositor's keys only while one of its own windows has the
        # focus, a moment after the window manager made it active, and a key that comes
        # meanwhile may be lost: once Pobbin's window has it, a modifier shows when keys reach
        # Pobbin, but for the allowance of a screen reader about. A window that never comes
        # leaves that for the test to find.
        def focused():
            active = self.screen.active()
            owner = active and self.screen.property(active, "_NET_WM_PID")
            return bool(owner) and owner[0] == process.pid
        if not allowances.screen_reader_would_hear_the_keyboard_check(self) \
                and wait_until(focused, seconds=20.0):
            self.wait_until_keyboard_reaches_x()
        return process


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
