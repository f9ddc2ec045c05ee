# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""What mutter shows a person on a Wayland desktop, read through its screen cast service: mutter
hands the screen to a stream of PipeWire, the media server of GNOME's session, which a desktop of
the tests starts for itself with the session manager that links streams, WirePlumber."""

import os
import re
import socket
import subprocess
import threading
import time

import gi
from gi.repository import Gio, GLib

gi.require_version("Gst", "1.0")
from gi.repository import Gst  # noqa: E402  (the version is chosen first)

from .waiting import wait_until  # noqa: E402

SERVICE = "org.gnome.Mutter.ScreenCast"
# How long the screen must go without a new frame to be taken as shown.
SETTLED = 0.1
# How long a frame is trusted to be the screen, with no other after it. mutter drops a frame that
# finds no buffer free, as a reader slowed by a busy machine leaves it, and sends the screen again
# only once it next changes: the last frame seen may then show windows half faded in or out, long
# after they are there or gone. The screen is then looked at again through a stream of its own,
# whose first frame is the screen as it is.
TRUSTED = 1.0
# How long a new stream is given for its first frame before another takes its place, twice as
# long each time, once its format is agreed. That frame can be dropped in the same way, as the
# reader's buffers are still being set up, and no other comes while the screen stays as it is; or
# it comes late, as all of mutter, PipeWire and this process wait for a busy machine. A stream
# still agreeing its format is waited for, not replaced: on two busy cores, the third stream in
# turn had not started playing 11 s after it was asked for, and the 20 s were out.
FIRST_FRAME = 3.0


def pixels_in(picture, rect):
    """What a picture of the screen (width, height, rows of RGB bytes) shows in a rectangle:
    rows of (red, green, blue)."""
    _, _, rows = picture
    return [[tuple(row[3 * x:3 * x + 3]) for x in range(rect.left, rect.left + rect.width)]
            for row in rows[rect.top:rect.top + rect.height]]


def save_picture(picture, path):
    """Saves a picture of the screen (width, height, rows of RGB bytes) as a PNG file, and gives
    its path."""
    width, height, rows = picture
    subprocess.run(["convert", "-size", f"{width}x{height}", "-depth", "8", "rgb:-",
                    f"png:{path}"], input=b"".join(rows), check=True, timeout=30,
                   capture_output=True)
    return path


class StateChange(threading.Thread):
    """A pipeline asked for a state from a thread of its own. PipeWire's GStreamer source (1.6.9)
    waits in its start for a start of its stream, for up to 30 s, and takes one that came before
    the wait began as gone, as it can on a busy machine: it then fails, and its teardown waits
    twice more. The tests go on meanwhile, and put another stream in its place."""

    def __init__(self, pipeline, state):
        super().__init__(daemon=True)
        self.pipeline, self.state, self.result = pipeline, state, None
        self.start()

    def run(self):
        self.result = self.pipeline.set_state(self.state)

    def failed(self):
        return not self.is_alive() and self.result == Gst.StateChangeReturn.FAILURE


# WirePlumber watches for nothing but streams: no sound cards, cameras or Bluetooth devices,
# whether its configuration is of WirePlumber 0.4 (Lua) or 0.5 on.
WIREPLUMBER_SETTINGS = {
    "main.lua.d/51-streams-only.lua":
        "alsa_monitor.enabled = false\nv4l2_monitor.enabled = false\n"
        "libcamera_monitor.enabled = false\n",
    "bluetooth.lua.d/51-streams-only.lua": "bluez_monitor.enabled = false\n",
    "wireplumber.conf.d/51-streams-only.conf":
        "wireplumber.profiles = {\n  main = {\n    monitor.alsa = disabled\n"
        "    monitor.alsa-midi = disabled\n    monitor.bluez = disabled\n"
        "    monitor.bluez-midi = disabled\n    monitor.v4l2 = disabled\n"
        "    monitor.libcamera = disabled\n  }\n}\n",
}


def start_media_server(desktop):
    """Starts PipeWire and WirePlumber for the desktop alone: their sockets lie in its runtime
    folder, and they reach neither the system's bus (so no realtime broker, login manager or
    Bluetooth) nor any device."""
    config = desktop.folder / "home" / ".config" / "wireplumber"
    for name, text in WIREPLUMBER_SETTINGS.items():
        (config / name).parent.mkdir(parents=True, exist_ok=True)
        (config / name).write_text(text)
    env = dict(desktop.env, DBUS_SYSTEM_BUS_ADDRESS=f"unix:path={desktop.folder}/no-system-bus")
    env.pop("DISPLAY", None)
    desktop.processes.start("pipewire", ["pipewire"], env)
    desktop.wait_until_started("PipeWire", "pipewire",
                               lambda: (desktop.folder / "runtime" / "pipewire-0").exists())
    desktop.processes.start("wireplumber", ["wireplumber"], env)


class ScreenCast:
    """The monitor of a mutter desktop, as a person sees it, without the pointer. The stream runs
    from the first frame asked for until the desktop stops; mutter sends a frame each time the
    screen changes, and the last one is what the screen shows."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.session = None
        self.pipeline = None
        self.sink = None
        # The thread that asked the pipeline to play, while it may still be at it.
        self.starting = None
        # The last frame, its picture, when it came, and when the picture last changed.
        self.last = None
        self.picture = None
        self.came = self.changed = 0.0

    def _call(self, path, interface, method, parameters=None, reply=None):
        return self.desktop.call(SERVICE, path, interface, method, parameters, reply)

    def _start(self):
        # PipeWire's library, as it starts here in this process, asks for realtime scheduling
        # where it cannot take it itself: from the desktop portal on the session bus, or from the
        # system's realtime broker. This process may hold the person's session bus, whose portal
        # it has no business with, and one that never answers would hold it for good: it is
        # given no bus at all, and does without.
        nowhere = self.desktop.folder / "no-bus"
        os.environ.update(DBUS_SESSION_BUS_ADDRESS=f"unix:path={nowhere}",
                          DBUS_SYSTEM_BUS_ADDRESS=f"unix:path={nowhere}")
        Gst.init(None)
        self.session = self._call("/org/gnome/Mutter/ScreenCast", SERVICE, "CreateSession",
                                  GLib.Variant("(a{sv})", ({},)), "(o)")[0]
        stream = self._call(self.session, SERVICE + ".Session", "RecordMonitor",
                            GLib.Variant("(sa{sv})", ("", {"cursor-mode": GLib.Variant("u", 0)})),
                            "(o)")[0]
        nodes = []
        bus = self.desktop.bus
        subscription = bus.signal_subscribe(
            SERVICE, SERVICE + ".Stream", "PipeWireStreamAdded", stream, None,
            Gio.DBusSignalFlags.NONE, lambda *signal: nodes.append(signal[5].unpack()[0]))
        self._call(self.session, SERVICE + ".Session", "Start")
        # The signal comes as the bus's events are handled, which waiting does.
        wait_until(lambda: nodes)
        bus.signal_unsubscribe(subscription)
        if not nodes:
            raise RuntimeError("mutter did not hand its screen to PipeWire")
        # The stream comes through the desktop's own PipeWire, reached by its socket: PipeWire's
        # library would look for the one of the runtime folder in this process's environment.
        media = socket.socket(socket.AF_UNIX)
        media.connect(str(self.desktop.folder / "runtime" / "pipewire-0"))
        self.pipeline = Gst.parse_launch(
            f"pipewiresrc name=screen fd={media.detach()} path={nodes[0]} always-copy=true ! "
            "videoconvert ! video/x-raw,format=RGB ! "
            "appsink name=frames max-buffers=1 drop=true sync=false")
        self.sink = self.pipeline.get_by_name("frames")
        self.starting = StateChange(self.pipeline, Gst.State.PLAYING)

    def wait_for_frame(self, seconds=20.0):
        """Waits for the screen to settle, and gives what it shows then: (width, height, rows of
        RGB bytes). On two busy cores, three streams in turn gave no frame within 10 s."""
        if self.pipeline is not None and time.monotonic() - self.came > TRUSTED:
            self.stop()
            # The new stream's first frame is the screen as it is, new whatever it shows, and
            # stands for the while the screen needs to be taken as still.
            self.last = self.picture = None
        if self.pipeline is None:
            self._start()
        # mutter sends a frame a moment after the screen changes, and none while it stays as it
        # is: the newest frame is the screen once no other has followed it for a while, or none
        # that shows anything new. Each look waits that while for a frame.
        frames = changes = 0

        def settled():
            nonlocal frames, changes
            # No frame comes before the pipeline plays, nor ever from one that failed to start:
            # each look waits its while all the same.
            self.starting.join(SETTLED)
            if self.starting.is_alive():
                return False
            if self.starting.failed():
                time.sleep(SETTLED)
                return False
            sample = self.sink.emit("try-pull-sample", int(SETTLED * Gst.SECOND))
            if sample is None:
                return self.last is not None
            buffer = sample.get_buffer()
            picture = buffer.extract_dup(0, buffer.get_size())
            now = time.monotonic()
            frames += 1
            if picture != self.picture:
                changes += 1
                self.changed = now
            self.last, self.picture, self.came = sample, picture, now
            return now - self.changed >= SETTLED

        deadline = time.monotonic() + seconds
        patience = FIRST_FRAME
        while not wait_until(settled, seconds=min(patience, deadline - time.monotonic()),
                             every=0):
            if time.monotonic() >= deadline:
                # A frame that came with the last look is the screen if none follows it.
                if self.last is not None and settled():
                    break
                raise RuntimeError("mutter's screen cast gave no picture" + self._trouble()
                                   if self.last is None
                                   else f"mutter's screen did not stay still for {SETTLED} s: "
                                   f"of {frames} frames in {seconds:g} s, {changes} new")
            if self.last is None and (self._set_up() or self.starting.failed()):
                self.stop()
                self._start()
                patience *= 2
        sample = self.last
        # Read from the caps' text: GStreamer's Python bindings changed how a structure's
        # fields are read between Debian 12 and 13.
        caps = sample.get_caps().to_string()
        width, height = (int(re.search(rf"\b{name}=\(int\)(\d+)", caps).group(1))
                         for name in ("width", "height"))
        data = self.picture
        stride = len(data) // height
        return width, height, [data[row * stride:row * stride + 3 * width]
                               for row in range(height)]

    def _set_up(self):
        """Whether the stream is set up, its format agreed with mutter: until then no frame can
        have come, and a stream in its place would only start setting up afresh."""
        pad = self.pipeline.get_by_name("screen").get_static_pad("src")
        return pad.get_current_caps() is not None

    def _trouble(self):
        """What the stream's own pipeline said of it, to tell why no frame came."""
        said = []
        bus = self.pipeline.get_bus()
        while message := bus.pop_filtered(Gst.MessageType.ERROR | Gst.MessageType.WARNING):
            error, detail = (message.parse_error() if message.type == Gst.MessageType.ERROR
                             else message.parse_warning())
            said.append(f"{message.src.get_name()}: {error.message} ({detail})")
        _, state, _ = self.pipeline.get_state(0)
        where = (f"; its pipeline is {state.value_nick}"
                 + (", still starting" if self.starting.is_alive() else "")
                 + (", failed to start" if self.starting.failed() else "")
                 + ", its format " + ("agreed" if self._set_up() else "not yet agreed with mutter"))
        return (f"{where}, and it said:\n" + "\n".join(said) if said
                else f"{where}, and it said nothing was wrong")

    def wait_for_pixels(self, rect):
        """Waits for the screen to settle, and gives what it shows then in a rectangle: rows of
        (red, green, blue)."""
        return pixels_in(self.wait_for_frame(), rect)

    def screenshot(self, path):
        return save_picture(self.wait_for_frame(), path)

    def stop(self):
        if self.pipeline is not None:
            if self.starting.is_alive() or self.starting.failed():
                StateChange(self.pipeline, Gst.State.NULL)
            else:
                self.pipeline.set_state(Gst.State.NULL)
            self.pipeline = self.starting = None
        if self.session is not None:
            try:
                self._call(self.session, SERVICE + ".Session", "Stop")
            except GLib.Error:
                pass
            self.session = None
