# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""Start up and look: Pobbin's main window as it first comes up on an X desktop."""

import pytest

from harness import allowances
from harness.design import APP_ID, MAIN, MAIN_TITLE
from harness.desktops import WAYLAND
from harness.waiting import wait_until
from harness.wayland import shown, toplevels


def test_main_window_comes_up_where_designed(desktop, pobbin, screen):
    # The main window was found by its process alone, so that its title is there to check.
    area = screen.client_area(pobbin.main)
    assert area == MAIN or allowances.window_manager_gives_windows_a_least_height(
        desktop, screen, pobbin.main, area, MAIN), \
        "the main window's client area is not where it was designed to be"
    # Neither Qt nor the window manager may put a name in the title bar.
    assert screen.title(pobbin.main) == MAIN_TITLE, "the main window's title bar is not blank"


def test_main_window_names_its_program(pobbin, screen):
    # Task bars match the window to the desktop entry by its class, and show its icon.
    assert screen.window_class(pobbin.main)[1] == "Pobbin", \
        "the main window's class is not the one its desktop entry names"
    sizes = [image[:2] for image in screen.icon_images(pobbin.main)]
    assert (32, 32) in sizes, f"the main window has no 32x32 icon, only {sizes}"


@pytest.mark.desktops(*WAYLAND)
def test_main_window_comes_up_on_a_wayland_desktop(pobbin):
    """As a Wayland client, Pobbin shows its main window alone, under the desktop entry's name,
    by which the compositor finds its icon."""
    log = pobbin.protocol_log
    titles = wait_until(lambda: shown(log), until=lambda titles: titles == [MAIN_TITLE])
    assert titles == [MAIN_TITLE], "the main window did not come up alone"
    app_ids = [toplevel.app_id for toplevel in toplevels(log)]
    assert app_ids == [APP_ID], "the main window does not carry the desktop entry's name"
