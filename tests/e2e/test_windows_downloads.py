# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""Pobbin for Windows as a person downloads it, beside Pobbin.exe in its build tree: the zip,
unpacked and run, and the installer, run silently and then undone by its uninstaller, as Add/Remove
Programs runs it, and run as a person runs it, who may change their mind."""

import subprocess
import zipfile
from pathlib import Path

import pytest

from harness.pobbin import Pobbin
from harness.waiting import wait_until

pytestmark = pytest.mark.desktops("wine")

UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pobbin"
# Where Windows keeps programs' leftovers until it restarts; the uninstaller runs from a copy
# there, as every installer's does.
TEMPORARY = ("/windows/temp/", "/temp/")


def download(program, pattern):
    found = sorted(Path(program).parent.glob(pattern))
    assert found, f"no {pattern} beside {program}: scripts/windows builds it"
    return found[-1]


def wine(desktop, *command):
    """Runs a Windows program to its end, and then whatever it left running in the prefix."""
    done = subprocess.run(desktop.command(list(command)), env=desktop.env, capture_output=True,
                          text=True, timeout=120)
    subprocess.run(["wineserver", "-w"], env=desktop.env, timeout=120, check=True)
    return done


def files(drive):
    found = {str(path.relative_to(drive)) for path in drive.rglob("*")}
    return {path for path in found
            if not any(temporary in f"/{path.lower()}/" for temporary in TEMPORARY)}


def test_the_zip_holds_pobbin_which_runs_from_where_it_is_unpacked(desktop, program, tmp_path):
    with zipfile.ZipFile(download(program, "Pobbin-*-windows.zip")) as archive:
        assert sorted(archive.namelist()) == ["Pobbin/LICENSE.txt", "Pobbin/Pobbin.exe",
                                              "Pobbin/README.txt"]
        archive.extractall(tmp_path)
    readme = (tmp_path / "Pobbin" / "README.txt").read_bytes()
    assert b"\r\n" in readme and b"\n" not in readme.replace(b"\r\n", b""), \
        "the read-me lacks Windows' line ends"
    pobbin = Pobbin.start(desktop, str(tmp_path / "Pobbin" / "Pobbin.exe"))
    try:
        pobbin.wait_until_up()
    finally:
        pobbin.stop()


def test_the_installer_installs_and_uninstalls_without_a_trace(desktop, program):
    drive = Path(desktop.env["WINEPREFIX"]) / "drive_c"
    before = files(drive)

    installing = wine(desktop, str(download(program, "Pobbin-*-setup.exe")), "/S")
    assert installing.returncode == 0, installing.stderr
    folder = drive / "Program Files" / "Pobbin"
    assert sorted(path.name for path in folder.iterdir()) == [
        "LICENSE.txt", "Pobbin.exe", "README.txt", "Uninstall.exe"]
    assert (folder / "Pobbin.exe").read_bytes() == Path(program).read_bytes()
    menu = drive / "ProgramData" / "Microsoft" / "Windows" / "Start Menu" / "Programs"
    assert (menu / "Pobbin.lnk").is_file(), "the Start menu has no Pobbin"
    listed = wine(desktop, "reg", "query", UNINSTALL_KEY, "/v", "QuietUninstallString")
    assert listed.returncode == 0, "Add/Remove Programs does not list Pobbin"
    uninstall = listed.stdout.split("REG_SZ", 1)[1].strip()
    assert uninstall == r'"C:\Program Files\Pobbin\Uninstall.exe" /S'

    uninstalling = wine(desktop, r"C:\Program Files\Pobbin\Uninstall.exe", "/S")
    assert uninstalling.returncode == 0, uninstalling.stderr
    assert sorted(files(drive) - before) == [], "the uninstaller left files behind"
    assert wine(desktop, "reg", "query", UNINSTALL_KEY).returncode != 0, \
        "Add/Remove Programs still lists Pobbin"


def test_the_installer_asks_before_it_gives_up(desktop, program):
    """Escape on the welcome page asks whether to quit, and the installer runs on until told yes;
    then it quits, having installed nothing."""
    drive = Path(desktop.env["WINEPREFIX"]) / "drive_c"
    before = files(drive)
    installer = desktop.processes.start("installer", desktop.command(
        [str(download(program, "Pobbin-*-setup.exe"))]), desktop.env)
    screen = desktop.screen

    # The question is titled as the page is: the installer's windows are counted.
    def shown(count):
        return wait_until(lambda: screen.windows(installer.pid),
                          until=lambda windows: len(windows) == count, seconds=30.0)

    pages = shown(1)
    assert len(pages) == 1, f"the installer showed {len(pages)} windows, not its welcome page"
    [page] = pages
    desktop.window_manager.activate(page)
    assert wait_until(screen.active, until=lambda active: active == page) == page, \
        "the installer's page did not become active"
    desktop.keyboard.key("Escape")
    asked = shown(2)
    assert installer.poll() is None and len(asked) == 2, \
        "the installer quit on Escape without asking"
    [question] = [window for window in asked if window != page]
    assert wait_until(screen.active, until=lambda active: active == question) == question, \
        "the question did not become active"
    # Its first button, Yes, has the focus.
    desktop.keyboard.key("Return")
    assert wait_until(lambda: installer.poll() is not None, seconds=30.0), \
        "the installer went on after being told to quit"
    subprocess.run(["wineserver", "-w"], env=desktop.env, timeout=120, check=True)
    assert sorted(files(drive) - before) == [], "the installer left files behind as it quit"
