#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""Shows Pobbin's letter and puts it away, over and over, on GNOME's Wayland compositor (mutter,
headless, with keys from its remote desktop service, as the end-to-end tests have it), and counts
the starts that abort. It prints figures and checks nothing.

    bench/wayland_letters.py [--starts N] [--letters N] [--parallel N] [--pobbin PATH]
                             [--printed-by mutter]

Each start gets a desktop of its own. Pobbin runs as the tests run it, printing the protocol it
speaks to the compositor (WAYLAND_DEBUG=1): the letter's windows and the keyboard's focus are
read from there, and the protocol's printing makes the abort come more often. With
--printed-by mutter, mutter prints it instead, and Pobbin runs as a person's does. The keys come
12 ms apart; the hiding keys are Escape and Return on OK in turn, the showing ones space and
Return on the main button.
"""

import argparse
import json
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from collections import Counter
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from harness.design import LETTER_TITLE, MAIN_TITLE, REPLIES
from harness.desktops import MutterWayland
from harness.waiting import wait_until
from harness.wayland import Protocol

SOURCE = Path(__file__).resolve().parents[1]

SHOW_KEYS = ("space", "Return")
HIDE_KEYS = ("Escape", "Return")
ASSERTION = "wl_proxy_unref: Assertion"
OTHER_ENDS = {"exit": "closed, with exit status {}", "ended": "ended early, with status {}",
              "running": "still running at the end, and stopped", "failed": "not started"}
# Where the log's times wrap round to 0: a count of microseconds of 32 bits, or from wayland 1.26
# on the time of day.
WRAP = 1 << 32
DAY = 24 * 60 * 60 * 1000000


def stamp(message):
    """When a message of the protocol log was printed, in microseconds, and the count at which
    that time wraps."""
    if message["count"] is not None:
        return (int(message["count"]) * 1000 + int(message["fraction"])) % WRAP, WRAP
    seconds = (int(message["hours"]) * 60 + int(message["minutes"])) * 60 + int(message["seconds"])
    return seconds * 1000000 + int(message["micro"]), DAY


class LetterLog(Protocol):
    """The protocol log, as the tests read it, and of each window that went: whether it went
    with a frame callback unanswered, and how long after the last key, in milliseconds."""

    def __init__(self, path, printed_by_compositor=False):
        super().__init__(path, printed_by_compositor)
        self.time, self.wrap = 0, WRAP
        self.last_key = None  # when the last key came
        self.frames = {}  # each window's frame callbacks not yet answered
        self.callbacks = {}  # the window of each of those
        self.went = {}  # by window: (unanswered, milliseconds since the last key or None)

    def _take(self, message):
        self.time, self.wrap = stamp(message)
        super()._take(message)

    def _request(self, target, name, args, objects):
        toplevel = self.live.get(target)
        if toplevel is not None and name == "frame":
            self.frames.setdefault(toplevel, set()).add(objects[0])
            self.callbacks[objects[0]] = toplevel
        elif toplevel is not None and name == "destroy" and target.startswith("xdg_toplevel@"):
            delay = None
            if self.last_key is not None:
                delay = (self.time - self.last_key) % self.wrap / 1000
            self.went[toplevel] = (bool(self.frames.get(toplevel)), delay)
        super()._request(target, name, args, objects)

    def _event(self, target, name, args, objects):
        if name == "done" and target in self.callbacks:
            self.frames[self.callbacks.pop(target)].discard(target)
        keys = len(self.keys)
        super()._event(target, name, args, objects)
        if len(self.keys) > keys:
            self.last_key = self.time


def one_start(program, letters, printed_by, folder):
    """Runs Pobbin once: the replies, then the letter shown and put away the number of times
    given, then the main window closed. Gives what happened."""
    result = {"letters": 0, "waiting": 0, "delays": [], "end": "running", "status": None,
              "assertion": False}
    desktop = MutterWayland(Path(folder))
    by_mutter = printed_by == "mutter"
    try:
        if by_mutter:
            desktop.env["WAYLAND_DEBUG"] = "server"
        desktop.start()
        desktop.env.pop("WAYLAND_DEBUG", None)
        keyboard = desktop.keyboard
        env = {"QT_QPA_PLATFORM": "wayland"} if by_mutter else {"QT_QPA_PLATFORM": "wayland",
                                                                  "WAYLAND_DEBUG": "1"}
        process = desktop.start_pobbin(program, env=env)
        log = LetterLog(desktop.processes.folder / f"{printed_by}.log", by_mutter)

        def ended():
            return process.poll() is not None

        def focused(title):
            log.read()
            return log.focus is not None and log.focus.title == title

        def letter_up():
            return ended() or focused(LETTER_TITLE)

        def letter_gone():
            return ended() or (focused(MAIN_TITLE) and all(t.destroyed for t in log.made
                                                           if t.title == LETTER_TITLE))

        def show(key):
            # A key that comes as mutter moves the focus may be lost: it is pressed again.
            for _ in range(5):
                keyboard.key(key)
                if wait_until(letter_up, seconds=2):
                    return not ended()
            return False

        if wait_until(lambda: ended() or focused(MAIN_TITLE), seconds=20) and not ended():
            for _ in REPLIES:
                keyboard.key("space")
            up = show("space")
            for number in range(letters):
                if not up:
                    break
                keyboard.key(HIDE_KEYS[number % 2])
                if not wait_until(letter_gone, seconds=10) or ended():
                    break
                letter = [t for t in log.made if t.title == LETTER_TITLE][-1]
                result["letters"] += 1
                unanswered, delay = log.went[letter]
                result["waiting"] += unanswered
                if delay is not None:
                    result["delays"].append(delay)
                up = show(SHOW_KEYS[number % 2])
            if not ended() and result["letters"] == letters:
                keyboard.key(HIDE_KEYS[0])
                wait_until(letter_gone, seconds=10)
                keyboard.key("alt+F4")
        wait_until(ended, seconds=10)
        result["status"] = process.poll()
        if result["status"] is not None:
            result["end"] = "exit" if result["letters"] == letters else "ended"
        result["assertion"] = ASSERTION in desktop.processes.log("pobbin")
    finally:
        desktop.stop()
    return result


def start_in_process(arguments):
    """One start, in a process of its own: GLib's D-Bus thread outlives no fork, and a start
    that goes wrong takes nothing else with it."""
    command = [sys.executable, __file__, "--one-start", "--letters", str(arguments.letters),
               "--pobbin", arguments.pobbin, "--printed-by", arguments.printed_by]
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                          timeout=arguments.letters * 30 + 120, check=False)
    lines = done.stdout.strip().splitlines()
    if done.returncode != 0 or not lines:
        return {"letters": 0, "waiting": 0, "delays": [], "end": "failed", "status": None,
                "assertion": False}
    return json.loads(lines[-1])


def setup():
    """What Pobbin ran on: the release, Qt's Wayland plugin and mutter."""
    def version(package):
        return subprocess.run(["dpkg-query", "-W", "-f=${Version}", package],
                              capture_output=True, text=True, check=False).stdout or "none"
    release = Path("/etc/debian_version").read_text().strip()
    return (f"Debian {release}, qt6-wayland {version('qt6-wayland')}, "
            f"mutter {version('mutter')}")


def report(arguments, results, seconds):
    aborted = [r for r in results if r["status"] == -signal.SIGABRT]
    letters = sum(r["letters"] for r in results)
    waiting = sum(r["waiting"] for r in results)
    delays = sorted(d for r in results for d in r["delays"])
    others = Counter(OTHER_ENDS[r["end"]].format(r["status"]) for r in results
                     if r["status"] != -signal.SIGABRT and (r["end"], r["status"]) != ("exit", 0))
    print(f"Pobbin: {arguments.pobbin}")
    printing = {"pobbin": "WAYLAND_DEBUG=1", "mutter": "WAYLAND_DEBUG=server in mutter"}
    print(f"Setup: {setup()}; mutter headless on Wayland, keys 12 ms apart, "
          f"{printing[arguments.printed_by]}; {len(os.sched_getaffinity(0))} cores, {arguments.parallel} starts "
          "at once")
    print(f"Starts: {len(results)}, {arguments.letters} letters each, in {seconds / 60:.1f} min")
    print(f"Letters put away: {letters}")
    print(f"Aborts: {len(aborted)} ({sum(r['end'] == 'exit' for r in aborted)} as the main "
          f"window closed), {sum(r['assertion'] for r in aborted)} with \"{ASSERTION} "
          f"'proxy->refcount > 0' failed\"")
    print(f"Other ends: {', '.join(f'{n} {end}' for end, n in others.items()) or 'none'}")
    if letters:
        print(f"Letters hidden with a frame callback unanswered: {waiting} "
              f"({100 * waiting / letters:.1f}%)")
    if delays:
        p99 = delays[min(len(delays) - 1, int(len(delays) * 0.99))]
        print(f"Key to hidden, ms: median {statistics.median(delays):.1f}, 99th percentile "
              f"{p99:.1f}, slowest {delays[-1]:.1f}")
    print(f"| {arguments.label or 'setup'} | {len(results)} | {letters:,} | {len(aborted)} |")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--starts", type=int, default=100, help="starts of Pobbin (%(default)s)")
    parser.add_argument("--letters", type=int, default=100,
                        help="letters put away in each start (%(default)s)")
    parser.add_argument("--parallel", type=int, default=4,
                        help="starts at once, each on a desktop of its own (%(default)s)")
    parser.add_argument("--pobbin", default=str(SOURCE / "build" / "default" / "ui" / "Pobbin"),
                        help="the program (%(default)s)")
    parser.add_argument("--printed-by", choices=("pobbin", "mutter"), default="pobbin",
                        help="who prints the protocol (%(default)s)")
    parser.add_argument("--label", help="the name of the table row printed last")
    parser.add_argument("--one-start", action="store_true", help=argparse.SUPPRESS)
    arguments = parser.parse_args()
    arguments.pobbin = str(Path(arguments.pobbin).resolve())

    if arguments.one_start:
        # Ended from outside, it still stops its desktop.
        signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))
        with tempfile.TemporaryDirectory(prefix="pobbin-letters-") as folder:
            print(json.dumps(one_start(arguments.pobbin, arguments.letters, arguments.printed_by,
                                       folder)))
        return

    began = time.monotonic()
    results = []
    with ThreadPoolExecutor(max_workers=arguments.parallel) as pool:
        for result in pool.map(lambda _: start_in_process(arguments), range(arguments.starts)):
            results.append(result)
            if len(results) % 10 == 0:
                print(f"{len(results)} starts, {sum(r['letters'] for r in results)} letters, "
                      f"{sum(r['status'] == -signal.SIGABRT for r in results)} aborts",
                      file=sys.stderr, flush=True)
    report(arguments, results, time.monotonic() - began)
    if not any(r["letters"] for r in results):
        sys.exit("wayland_letters: no letter was put away")


if __name__ == "__main__":
    main()
