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

from desktops import DESKTOPS, X11
from pobbin import Pobbin
from xscreen import Screen

BUILT = Path(__file__).resolve().parents[2] / "build" / "default" / "ui" / "Pobbin"


def pytest_addoption(parser):
    parser.addoption("--pobbin", default=str(BUILT), help="the program to test (%(default)s)")
    parser.addoption("--desktop", action="append", choices=sorted(DESKTOPS),
                     help="run on this desktop only; may be given more than once")
    parser.addoption("--list-sessions", action="store_true",
                     help="list each test module with the desktops it runs on, and run nothing")


def pytest_configure(config):
    config.addinivalue_line("markers", "desktops(*names): the desktops that a test runs on")


def pytest_generate_tests(metafunc):
    if "desktop" in metafunc.fixturenames:
        marker = metafunc.definition.get_closest_marker("desktops")
        names = marker.args if marker else X11
        chosen = metafunc.config.getoption("desktop")
        metafunc.parametrize("desktop", [n for n in names if not chosen or n in chosen],
                             indirect=True)


def pytest_collection_modifyitems(config, items):
    if config.getoption("list_sessions"):
        sessions = sorted({(Path(item.fspath).stem, item.callspec.params["desktop"])
                           for item in items if hasattr(item, "callspec")})
        for module, desktop in sessions:
            print(module, desktop)
        items.clear()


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


@pytest.fixture
def screen(desktop):
    if not desktop.x11:
        pytest.fail(f"{desktop.name} has no X screen")
    with Screen(desktop.env["DISPLAY"]) as connection:
        yield connection


@pytest.fixture
def pobbin(desktop, screen, program):
    """Pobbin, just started on an X desktop, its main window up."""
    process = desktop.start_pobbin(program)
    try:
        yield Pobbin(desktop, process, screen)
    finally:
        desktop.stop_pobbin(process)
