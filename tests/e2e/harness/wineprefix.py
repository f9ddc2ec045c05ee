# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""A wine prefix of a desktop's own, where its Windows programs keep their drive C and registry,
with the fonts that wine's own programs are drawn in.

A prefix takes wine a while to make (15 s and 700 MB): where a template is given (the tests keep
one in the folder of the program they test), the template is made there once, and each prefix is
linked from it; otherwise the prefix is made afresh."""

import fcntl
import os
import shutil
import subprocess
import tempfile
from pathlib import Path


class WinePrefix:
    """The prefix of one desktop: made by make(), with its wine server and whatever still runs
    there ended by stop(), and removed then if it came from the template."""

    def __init__(self, folder, env, template=None):
        self.path = Path(folder) / "wine"
        self.env = env
        self.template = Path(template) if template else None

    def make(self):
        """Makes the prefix, and gives its path, for WINEPREFIX."""
        if self.template is None:
            make(self.path, dict(self.env, WINEPREFIX=str(self.path)))
            return self.path
        with open(f"{self.template}.lock", "w") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            if not (self.template / ".made").exists():
                shutil.rmtree(self.template, ignore_errors=True)
                make(self.template, dict(self.env, WINEPREFIX=str(self.template)))
                (self.template / ".made").touch()
        # Linked, not copied, so beside the template: wine only reads the prefix's programs and
        # libraries, and what it writes in place, the registry, is copied.
        self.path = Path(tempfile.mkdtemp(prefix="wine-prefix.", dir=self.template.parent))
        shutil.copytree(self.template, self.path, copy_function=os.link, symlinks=True,
                        dirs_exist_ok=True)
        for hive in self.path.glob("*.reg"):
            hive.unlink()
            shutil.copy(self.template / hive.name, hive)
        return self.path

    def stop(self):
        """Ends the prefix's wine server, which started with its first program, and whatever
        runs there yet: before their X server goes."""
        if self.path.exists():
            env = dict(self.env, WINEPREFIX=str(self.path))
            subprocess.run(["wineserver", "-k"], env=env, check=False, timeout=30)
            subprocess.run(["wineserver", "-w"], env=env, check=False, timeout=30)

    def remove(self):
        if self.template is not None:
            shutil.rmtree(self.path, ignore_errors=True)


def make(prefix, env):
    """Makes a wine prefix, with the fonts that wine's own programs are drawn in: wine shows a
    program no font until it is in the prefix's Fonts folder."""
    subprocess.run(["wineboot", "--init"], env=env, check=True, timeout=300,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["wineserver", "-w"], env=env, check=True, timeout=300)
    fonts = prefix / "drive_c" / "windows" / "Fonts"
    for font in Path("/usr/share/wine/fonts").iterdir():
        shutil.copy(font, fonts)
