# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""The end-to-end tests' fixtures: a desktop of the test's own, Pobbin started on it, and the
choice of desktops each test runs on.

A test names its desktops with @pytest.mark.desktops(...), X11's by default, and is run once on
each; `pytest -k metacity` picks one of them, and `--desktop NAME` picks one exactly.
"""

import os
from pathlib import Path

import pytest

from accessible import AccessibilityBus
from desktops import DESKTOPS, X11
from pobbin import Pobbin

BUILT = Path(__file__).resolve().parents[2] / "build" / "default" / "ui" / "Pobbin"


def pytest_addoption(parser):
    parser.addoption("--pobbin", default=str(BUILT), help="the program to test (%(default)s)")
    parser.addoption("--desktop", action="append", choices=sorted(DESKTOPS),
                     help="run on this desktop only; may be given more than once")
    parser.addoption("--sandboxed", action="store_true",
                     help="say that the tests run in a sandbox of their own, as tests/e2e/run has "
                          "them: with their own process IDs, /tmp and network")
    parser.addoption("--list-sessions", action="store_true",
                     help="list each test module with the desktops it runs on, and run nothing")


def pytest_configure(config):
    config.addinivalue_line("markers", "desktops(*names): the desktops that a test runs on")


def pytest_generate_tests(metafunc):
    if "desktop" in metafunc.fixturenames:
        marker = metafunc.definition.get_closest_marker("desktops")
        metafunc.parametrize("desktop", marker.args if marker else X11, indirect=True)


def pytest_collection_modifyitems(config, items):
    chosen = config.getoption("desktop")
    if chosen:
        elsewhere = [item for item in items
                     if getattr(item, "callspec", None) and
                     item.callspec.params.get("desktop") not in chosen]
        config.hook.pytest_deselected(items=elsewhere)
        items[:] = [item for item in items if item not in elsewhere]
    # Each test runs in a process of its own, which ends with its desktop: the accessibility
    # library joins one bus for the life of its process, and GLib's D-Bus thread would not
    # outlive a fork.
    for item in items:
        item.add_marker(pytest.mark.forked)
    if config.getoption("list_sessions"):
        sessions = sorted({(Path(item.fspath).stem, item.callspec.params["desktop"])
                           for item in items if hasattr(item, "callspec")})
        for module, desktop in sessions:
            print(module, desktop)
        items.clear()


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    """Keeps each phase's outcome on the test, for its fixtures to see."""
    outcome = yield
    report = outcome.get_result()
    setattr(item, f"report_{report.when}", report)


@pytest.fixture
def program(request):
    path = Path(request.config.getoption("pobbin"))
    if not os.access(path, os.X_OK):
        pytest.fail(f"no program to test at {path}: build it, or name it with --pobbin")
    return str(path)


@pytest.fixture
def desktop(request, tmp_path):
    """A desktop of the test's own, stopped with all it started once the test is done."""
    session = DESKTOPS[request.param](tmp_path)
    try:
        session.start()
        yield session
    finally:
        session.stop()
        # What the desktop's programs said goes with a failure into the report.
        report = getattr(request.node, "report_call", None)
        if report is not None and report.failed:
            for log in sorted(session.processes.folder.glob("*.log")):
                text = log.read_text(errors="replace")[-4000:]
                report.sections.append((f"{log.stem}'s log", text))


@pytest.fixture
def screen(desktop):
    if not desktop.x11:
        pytest.fail(f"{desktop.name} has no X screen")
    return desktop.screen


@pytest.fixture
def start_pobbin(desktop, screen, program):
    """Starts Pobbin on an X desktop, with the arguments and environment given, and waits for its
    main window; whatever it started is stopped after the test."""
    started = []

    def start(*arguments, env=None):
        process = desktop.start_pobbin(program, *arguments, env=env)
        started.append(process)
        return Pobbin(desktop, process, screen)

    try:
        yield start
    finally:
        for process in started:
            desktop.stop_pobbin(process)


@pytest.fixture
def pobbin(start_pobbin):
    """Pobbin, just started on an X desktop, its main window up."""
    return start_pobbin()


@pytest.fixture
def accessibility(desktop):
    """The desktop's accessibility bus, joined as a screen reader joins it."""
    bus = AccessibilityBus(desktop)
    try:
        yield bus
    finally:
        bus.close()


@pytest.fixture
def accessible_pobbin(desktop, accessibility, program):
    """Pobbin, just started on any desktop (a Wayland one's own way), as the accessibility bus
    shows it."""
    # On Wayland, Pobbin's log holds the protocol it speaks to the compositor.
    env = {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DEBUG": "1"} if desktop.wayland else {}
    process = desktop.start_pobbin(program, env=env)
    try:
        app = accessibility.application(process.pid)
        assert app is not None and app.name == "Pobbin", "Pobbin did not join the accessibility bus"
        app.process = process
        app.protocol_log = desktop.processes.folder / "pobbin.log"
        yield app
    finally:
        desktop.stop_pobbin(process)

