# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""marco, the window manager of MATE, with its compositor, as MATE has it."""

from pathlib import Path

from .session import XDesktop


class Marco(XDesktop):
    name = "marco"
    # Where GTK reads images through glycin, as on forky, glycin's loaders run beside marco.
    programs = ("marco", "glycin-image-rs", "glycin-svg")
    keeps_windows_on_screen = True

    def start_window_manager(self):
        # marco rings the bell as a sound, through the sound card: GTK's setting in the
        # desktop's home keeps it from playing one, whatever the machine has.
        settings = Path(self.env["XDG_CONFIG_HOME"]) / "gtk-3.0" / "settings.ini"
        settings.parent.mkdir(parents=True, exist_ok=True)
        settings.write_text("[Settings]\ngtk-enable-event-sounds=false\n")
        self.processes.start("marco", ["marco", "--replace", "--sm-disable"], self.env)
        # marco names itself on the screen a moment before it takes its keys, such as alt+F4,
        # and answers what it is asked only from its main loop, which it enters once it has.
        self.wait_until_started("marco", "marco", self.wm_running)
        self.window_manager.wait_until_caught_up()


DESKTOPS = (Marco,)
