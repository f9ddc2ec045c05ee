# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""The tests' desktops keep to themselves: run from a person's session, with its service manager,
buses, sound server and screen reader waiting on sockets of their own, no program of a desktop
reaches any of them, as Pobbin is pressed, read out and its screen cast."""

import select
import socket

import pytest

from harness.design import REPLIES
from harness.screenreader import Orca

# GNOME's Wayland session has them all: mutter and XWayland, the media server and its session
# manager, and here Orca too; and Cinnamon's muffin, which plays the desktop's sounds itself.
pytestmark = pytest.mark.desktops("muffin", "mutter-xwayland")


# Before the desktop starts, as fixtures that every test has are set up first.
@pytest.fixture(autouse=True)
def persons_session(tmp_path, monkeypatch):
    """What a person's session tells its programs, each pointing at a socket that only listens;
    the sockets by what they stand for."""
    runtime = tmp_path / "person"
    sockets = {}

    def listening(what, name, kind=socket.SOCK_STREAM):
        path = runtime / name
        path.parent.mkdir(parents=True, exist_ok=True)
        server = socket.socket(socket.AF_UNIX, kind)
        server.bind(str(path))
        if kind == socket.SOCK_STREAM:
            server.listen()
        sockets[what] = server
        return str(path)

    session = {
        "NOTIFY_SOCKET": listening("the service manager", "systemd/notify", socket.SOCK_DGRAM),
        "DBUS_SESSION_BUS_ADDRESS": "unix:path=" + listening("the session bus", "bus"),
        "AT_SPI_BUS_ADDRESS": "unix:path=" + listening("the accessibility bus", "at-spi/bus"),
        "PULSE_SERVER": "unix:" + listening("the sound server", "pulse/native"),
        "PIPEWIRE_REMOTE": listening("the media server", "pipewire-0"),
        "SPEECHD_ADDRESS": "unix_socket:" + listening("the speech server",
                                                      "speech-dispatcher/speechd.sock"),
        "WAYLAND_DISPLAY": listening("the Wayland display", "wayland-0"),
        "XDG_RUNTIME_DIR": str(runtime),
    }
    for name, value in session.items():
        monkeypatch.setenv(name, value)
    try:
        yield sockets
    finally:
        for server in sockets.values():
            server.close()


def test_no_program_reaches_the_persons_session(apart_from_the_persons_orca, persons_session,
                                                desktop, start_pobbin):
    orca = Orca(desktop)
    try:
        assert orca.wait_until_ready(), "Orca did not come to read the desktop:\n" + orca.report()
        pobbin = start_pobbin()
        pobbin.press(2)
        assert pobbin.read_field() == REPLIES[1], "the field did not say the second reply"
        desktop.screenshot(desktop.folder / "screen.png")
    finally:
        orca.stop()
    # A socket that listens reads as ready once a client connects, or a datagram comes.
    ready, _, _ = select.select(list(persons_session.values()), [], [], 0)
    reached = sorted(what for what, server in persons_session.items() if server in ready)
    assert reached == [], "the desktop's programs reached the person's session"
