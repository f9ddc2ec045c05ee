# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""Pobbin for Windows under wine, on an openbox desktop."""

from Xlib import X

from ..wineprefix import WinePrefix
from .openbox import Openbox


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


DESKTOPS = (Wine,)
