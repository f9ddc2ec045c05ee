# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""The end-to-end tests' fixtures: a desktop of the test's own, Pobbin started on it, and the
choice of desktops each test runs on.

A test names its desktops with @pytest.mark.desktops(...), X11's by default, and is run once on
each; `pytest -k metacity` picks one of them, and `--desktop NAME` picks one exactly. Every test
that runs on openbox runs on wine too, as Pobbin.exe, but for those that reach the accessibility
bus, and those that NOT_UNDER_WINE names; wine runs only when chosen by name.
"""

import collections
import contextlib
import os
import re
import shutil
import tempfile
import uuid
from pathlib import Path

import pytest

# The tests' own process has a home of its own too, and so has all it starts: libraries that
# keep a cache there, as GStreamer keeps its registry, write into a folder of the run's, never
# into the person's home. Set before any library reads where the home is, and removed as the run
# ends.
HOME = Path(tempfile.mkdtemp(prefix="pobbin-e2e-home-"))
os.environ.update(HOME=str(HOME), XDG_CONFIG_HOME=str(HOME / ".config"),
                  XDG_CACHE_HOME=str(HOME / ".cache"), XDG_DATA_HOME=str(HOME / ".local/share"),
                  XDG_STATE_HOME=str(HOME / ".local/state"))

# The helpers' own checks show what they saw, as the tests' do.
pytest.register_assert_rewrite("harness")

from harness import allowances
from harness.accessible import AccessibilityBus
from harness.desktops import DESKTOPS, X11
from harness.pobbin import Pobbin

BUILT = Path(__file__).resolve().parents[2] / "build" / "default" / "ui" / "Pobbin"
# Each phase's report of a test, by phase ("setup", "call", "teardown"), and its desktop.
REPORTS = pytest.StashKey[dict]()
DESKTOP = pytest.StashKey[object]()
# The file of the allowances this run takes (harness.allowances).
ALLOWANCES = pytest.StashKey[Path]()


# What the wine desktop does not run, and why: what wine shows the X server of a Windows program
# differs there from what Pobbin shows on X11, or (marked so) it does not work under wine yet. Keyed
# by test, with its parameters where only some differ.
NOT_UNDER_WINE = {
    "test_main_window_names_its_program":
        "wine names each window's class after its program, pobbin.exe",
    "test_windows_grow_with_the_screen[wine-Xft":
        "Windows programs take their screen's density from wine's settings, not from X's",
    "test_windows_grow_with_the_screen[wine-QT_SCALE_FACTOR":
        "wine hands the window manager the icon's 16 and 32 pixel images at every scale",
    "test_a_press_brings_the_letter_back_however_it_was_put_away[wine-behind]":
        "wine 10 activates no window that the window manager manages when its program asks: the "
        "letter comes back in front, but the main window stays active (test_under_wine.py shows "
        "it with a plain Windows program)",
    "test_letter_shows_every_word":
        "its fontconfig setup, DejaVu alone, does not reach wine's programs, which keep the fonts "
        "wine found as it made the prefix; and not yet: a label let run on by a style sheet draws "
        "below its box there",
}


def pytest_addoption(parser):
    parser.addoption("--pobbin", default=str(BUILT), help="the program to test (%(default)s)")
    parser.addoption("--failures", metavar="FOLDER",
                     help="where a failed test leaves the picture of its desktop (the tested "
                          "program's build tree's tests/e2e-failures, or build/default's)")
    parser.addoption("--desktop", action="append", choices=sorted(DESKTOPS),
                     help="run on this desktop only; may be given more than once")
    parser.addoption("--sandboxed", action="store_true",
                     help="say that the tests run in a sandbox of their own, as tests/e2e/run has "
                          "them: with their own process IDs, /tmp and network")
    parser.addoption("--list-sessions", action="store_true",
                     help="list each test module with each desktop it runs on and its number of "
                          "tests there, and run nothing")


def pytest_configure(config):
    config.addinivalue_line("markers", "desktops(*names): the desktops that a test runs on")
    # The allowances this run takes, in a file of its own beside those of the runs that CTest
    # starts with it, made with the first taken: the tests' forked processes record into it.
    # A build tree that the user may not write into, as root's seen from a container by a user,
    # leaves the file in the run's own folder, for this run's summary alone.
    if not config.getoption("list_sessions"):
        folder = allowances_folder(config)
        config.stash[ALLOWANCES] = (folder if writable(folder) else HOME) \
            / f"{uuid.uuid4().hex}.tsv"
        allowances.record_into(config.stash[ALLOWANCES])


def pytest_sessionstart(session):
    # The run's temporary folder is made, and a --basetemp given emptied, once here: each forked
    # test would otherwise make it anew, and empty it of the folders of the tests before it.
    session.config._tmp_path_factory.getbasetemp()


def pytest_unconfigure(config):
    shutil.rmtree(HOME, ignore_errors=True)


def desktops_of(metafunc):
    """The desktops a test runs on: those it names, X11's by default. Pobbin.exe under wine
    meets what Pobbin meets on openbox, but for the accessibility bus and the screen reader,
    which wine does not reach: a test that runs on openbox runs on wine too, and one that
    reaches the bus runs on no wine, even where it names it."""
    marker = metafunc.definition.get_closest_marker("desktops")
    desktops = list(marker.args if marker else X11)
    reaches_the_bus = bool({"accessibility", "orca"} & set(metafunc.fixturenames))
    if reaches_the_bus:
        desktops = [name for name in desktops if name != "wine"]
    elif "openbox" in desktops and "wine" not in desktops:
        desktops.append("wine")
    return desktops


def pytest_generate_tests(metafunc):
    if "desktop" in metafunc.fixturenames:
        metafunc.parametrize("desktop", desktops_of(metafunc), indirect=True)


def runs_in_this_run(item, chosen):
    """Whether a test runs: on a desktop chosen, and on wine only where NOT_UNDER_WINE does not
    name it. A test on no desktop always runs."""
    if not hasattr(item, "callspec") or "desktop" not in item.callspec.params:
        return True
    desktop = item.callspec.params["desktop"]
    if desktop not in chosen:
        return False
    if desktop == "wine":
        return not any(item.name.startswith(test) for test in NOT_UNDER_WINE)
    return True


def pytest_collection_modifyitems(config, items):
    # Desktops that run only when chosen by name, as wine, which tests Pobbin.exe.
    chosen = config.getoption("desktop") or [name for name in DESKTOPS
                                             if not DESKTOPS[name].opt_in]
    elsewhere = [item for item in items if not runs_in_this_run(item, chosen)]
    config.hook.pytest_deselected(items=elsewhere)
    items[:] = [item for item in items if item not in elsewhere]
    # Each test runs in a process of its own, which ends with its desktop: the accessibility
    # library joins one bus for the life of its process, and GLib's D-Bus thread would not
    # outlive a fork.
    for item in items:
        item.add_marker(pytest.mark.forked)
    if config.getoption("list_sessions"):
        # Each with the number of its tests, by which CTest starts the longest first even before
        # it has timed them once; each on a line of its own, apart from what pytest shows as it
        # collects.
        sessions = collections.Counter((Path(item.fspath).stem, item.callspec.params["desktop"])
                                       for item in items if hasattr(item, "callspec"))
        print()
        for (module, desktop), tests in sorted(sessions.items()):
            print(module, desktop, tests)
        items.clear()


def build_tree(config):
    """The tested program's build tree, or build/default's: it outlives the run and its
    sandbox."""
    build = Path(config.getoption("pobbin")).resolve().parents[1]
    return build if (build / "CMakeCache.txt").exists() else BUILT.parents[1]


def failures_folder(config):
    """Where failed tests leave the pictures of their desktops: a folder in the build tree."""
    chosen = config.getoption("failures")
    return Path(chosen) if chosen else build_tree(config) / "tests" / "e2e-failures"


def writable(folder):
    """Whether this run may make the folder, where it is not there yet, and write into it."""
    while not folder.exists():
        folder = folder.parent
    return os.access(folder, os.W_OK)


def allowances_folder(config):
    """Where the runs record the allowances they take, a file each, in the build tree: whatever
    starts runs, as scripts/test does, empties it first, and counts them all after."""
    return build_tree(config) / "tests" / "allowances"


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    """Keeps each phase's outcome with the test, for its fixtures to see. A test that fails as
    it runs, or as its desktop and Pobbin start, has its desktop's picture taken there and
    then, and the report names the file."""
    outcome = yield
    report = outcome.get_result()
    item.stash.setdefault(REPORTS, {})[report.when] = report
    desktop = item.stash.get(DESKTOP, None)
    if desktop is None or report.when == "teardown":
        return
    # ImageMagick would read brackets in a file name as a part of the picture to take.
    name = re.sub(r"[^\w.-]+", "-", item.nodeid.replace(".py::", "-")).strip("-")
    picture = failures_folder(item.config) / f"{name}.png"
    if report.failed:
        try:
            picture.parent.mkdir(parents=True, exist_ok=True)
            taken = desktop.screenshot(picture)
        # Whatever keeps the picture from being taken, the failure is reported all the same.
        except Exception as error:  # noqa: BLE001
            said = getattr(error, "stderr", None) or ""
            taken = f"no picture of the desktop: {error}\n{said}".strip()
        report.sections.append(("the desktop's picture", str(taken)))
    elif report.when == "call":
        # A picture left by an earlier failure of this test would mislead.
        with contextlib.suppress(OSError):
            picture.unlink(missing_ok=True)


@pytest.fixture
def apart_from_the_persons_orca(request):
    """Skips unless the tests run in their sandbox. Orca will not start beside another Orca of
    the same user that it can see; only the sandbox hides the person's own Orca from it."""
    if not request.config.getoption("sandboxed"):
        pytest.skip("Orca runs in the tests' sandbox only: without one it would find the "
                    "person's own Orca and refuse to start beside it")


@pytest.fixture
def program(request):
    path = Path(request.config.getoption("pobbin"))
    if not os.access(path, os.X_OK):
        pytest.fail(f"no program to test at {path}: build it, or name it with --pobbin")
    return str(path)


@pytest.fixture
def desktop(request, tmp_path):
    """A desktop of the test's own, stopped with all it started once the test is done."""
    options = {}
    if DESKTOPS[request.param].opt_in:
        # Wine's prefix is made once, in the tested program's folder.
        tested = Path(request.config.getoption("pobbin")).resolve()
        options["template"] = tested.parent / "wine-prefix"
    session = DESKTOPS[request.param](tmp_path, **options)
    try:
        session.start()
        request.node.stash[DESKTOP] = session
        yield session
    finally:
        if DESKTOP in request.node.stash:
            del request.node.stash[DESKTOP]
        session.stop()
        # What the desktop's programs said goes with a failure into the report, as Pobbin
        # started or as the test ran.
        reports = request.node.stash.get(REPORTS, {})
        report = next((reports[phase] for phase in ("setup", "call")
                       if phase in reports and reports[phase].failed), None)
        if report is not None:
            for log in sorted(session.processes.folder.glob("*.log")):
                text = log.read_text(errors="replace")[-4000:]
                report.sections.append((f"{log.stem}'s log", text))


@pytest.fixture
def screen(desktop):
    if not desktop.x11:
        pytest.fail(f"{desktop.name} has no X screen")
    return desktop.screen


@pytest.fixture
def accessibility(desktop):
    """The desktop's accessibility bus, joined as a screen reader joins it. A test that names it
    has Pobbin started with an assistive tool announced, and its view there as
    pobbin.accessible."""
    bus = AccessibilityBus(desktop)
    try:
        yield bus
    finally:
        bus.close()


@pytest.fixture
def start_pobbin(request, desktop, program):
    """Starts Pobbin on the desktop, a Wayland one's own way, with the arguments and environment
    given, and gives its driver once the main window is up; whatever it started is stopped after
    the test."""
    # Qt looks for assistive tools only as it starts.
    bus = request.getfixturevalue("accessibility") if "accessibility" in request.fixturenames \
        else None
    started = []

    def start(*arguments, env=None):
        pobbin = Pobbin.start(desktop, program, *arguments, env=env, bus=bus)
        started.append(pobbin)
        pobbin.wait_until_up()
        return pobbin

    try:
        yield start
    finally:
        for pobbin in started:
            pobbin.stop()


@pytest.fixture
def pobbin(start_pobbin):
    """Pobbin, just started, its main window up."""
    return start_pobbin()


@pytest.fixture
def window_manager(desktop, screen):
    return desktop.window_manager


@pytest.fixture
def letter(pobbin):
    """The letter, brought up by the twelfth press."""
    return pobbin.press_and_wait_for_letter()


def pytest_terminal_summary(terminalreporter, config):
    """Names each skipped test by its test and desktop, which pytest's own summary leaves out
    (it gives the line that skipped), so that scripts/test can list them; and ends with how often
    each allowance was taken in this run, where one was."""
    for report in terminalreporter.stats.get("skipped", []):
        reason = report.longrepr[2] if isinstance(report.longrepr, tuple) else report.longrepr
        reason = str(reason).removeprefix("Skipped: ")
        terminalreporter.write_line(f"SKIPPED {report.nodeid}: {reason}")
    record = config.stash.get(ALLOWANCES, None)
    if record is not None and record.exists():
        for line in allowances.summary(allowances.counted([record])):
            terminalreporter.write_line(line)
