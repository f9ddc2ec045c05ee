# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""The Orca screen reader, run on a desktop of the tests' own, and what it presents read back:
what it speaks, and what it shows on a braille display.

Orca runs silent, with preferences of its own in a folder of its own (silent_orca): Orca 43 and
48 read them from a settings file, Orca 51 from GSettings, here a keyfile in that folder. Its
speech is on, as a listener has it, but its one speech server is the tests' own recorder
(speech/speechrecorder.py), which writes each utterance into Orca's debug log and says nothing:
no speech synthesiser is started and nothing reaches a sound device. Sound is off. Braille is on,
so that it logs each line it would show, but it reaches no braille display: it is sent to look
for one where there is none. tests/e2e/silent-orca starts such an Orca on any desktop, as
continuous integration starts the person's own.

Orca starts only where it sees no other Orca of the same user, and --replace would end that
other one; it is never given that. In the tests' sandbox it sees only its own processes.
"""

import ast
import codecs
import json
import os
import pty
import re
import signal
import threading
import tty
from pathlib import Path

from gi.repository import Gio, GLib

from orca import orca_platform

from .design import LETTER_TITLE
from .desktops import bus_at
from .waiting import wait_until

# The Orca installed, by its major version, as `orca --version` gives it. What Orca says and shows
# differs between versions in a few words: each is expected as the Orca found presents it.
VERSION = int(orca_platform.version.split(".")[0])

# The speech recorder, a module that Orca finds on its PYTHONPATH.
RECORDER = Path(__file__).resolve().parent / "speech"

# Only what differs from Orca's defaults. The recorder is the only speech server Orca may try: were
# it to fail, Orca would otherwise fall back on the next one it knows, a real synthesiser. The
# default profile must be there, or Orca cannot read the file; what a profile holds overrides the
# general settings, so it holds nothing else.
USER_SETTINGS = {
    "general": {"enableSpeech": True, "speechServerFactory": "speechrecorder",
                "speechFactoryModules": ["speechrecorder"], "enableSound": False},
    "profiles": {"default": {"profile": ["Default", "default"]}},
    "pronunciations": {},
    "keybindings": {},
}

# Orca 51's settings, as GSettings keys under Orca's path for the default profile. It tries no
# other speech server than the one it is given unless that one fails, and the recorder does not.
GSETTINGS = {
    "org/gnome/orca/default/speech": {"enable": "true",
                                      "speech-server-factory": "'speechrecorder'"},
    "org/gnome/orca/default/sound": {"enabled": "false"},
}

# How Orca names a push button.
BUTTON = "push button" if VERSION < 48 else "button"

# What Orca says of a notification before its message: Orca 43 names no role for one that lies in
# a status bar, Orca 48 on name it always.
NOTIFICATION = [] if VERSION < 48 else ["notification"]

# What Orca says of Pobbin's main window as it gets the focus: Orca 51 leaves out its role.
MAIN_WINDOW = "Pobbin frame" if VERSION < 51 else "Pobbin"


# How Orca begins to read the letter: its name and role, then its labels.
LETTER_DIALOG = f"{LETTER_TITLE} dialog "

# Orca's greeting, which it speaks and shows in braille once it reads the desktop.
GREETING = "Screen reader on."

# Orca's log has a line as "12:34:56.789012 - TEXT", any further line of TEXT indented 18 spaces.
STAMP = r"\d\d:\d\d:\d\d\.\d{6}"
INDENT = re.compile(r"\n {18}")
# "SPEECH RECORDER: 'text'", the utterance as a Python literal on one line.
SPEECH = re.compile(rf"^{STAMP} - SPEECH RECORDER: (.*)$", re.M)
# The line Orca logs once it has taken the recorder as its speech server.
RECORDING = ("SPEECH" if VERSION < 51 else "SPEECH MANAGER") + \
    ": Using speech server factory: speechrecorder"
# "BRAILLE LINE:  'text'", the whole line, then the part of it that fits on the display.
BRAILLE = re.compile(rf"^{STAMP} - BRAILLE LINE:  '(.*?)'\n{STAMP} -      VISIBLE:  ", re.M | re.S)
# A notification's message is flashed on the display, then kept in Orca's history of messages,
# where a person can go back to it. Orca 43 logs only the length of the history, after the flash;
# Orca 48 logs the message it keeps, with a space either side, and Orca 51 without.
_APART = " " if VERSION < 51 else ""
SAVED = re.compile(r"^saveMessage \(queue length: \d+\)$", re.M) if VERSION < 48 else \
    re.compile(rf"^{STAMP} - NOTIFICATION PRESENTER: Adding '{_APART}(.*){_APART}'\.$", re.M)

# The lines Orca logs as it begins to handle a key pressed, and as it hears of a window's
# deactivation and puts it in its queue, to handle it later (Orca 43 names the window without
# "for").
KEY_HANDLED = re.compile(r"^KEYBOARD_EVENT:  type=ATSPI_KEY_PRESSED_EVENT$", re.M)
DEACTIVATED = re.compile(
    rf"^{STAMP} - EVENT MANAGER: Queueing window:deactivate (?:for )?\[(.*?)\]", re.M)


class Event:
    """One thing Orca presented, of a kind:
        "speech"    an utterance, without the full stop Orca adds to a sentence that has none
        "braille"   a line shown on the braille display
        "message"   a notification's message, kept in Orca's history
        "key"       a key pressed, as Orca begins to handle it
        "gone"      a window deactivated, as Orca hears of it
    """

    def __init__(self, kind, text):
        self.kind, self.text = kind, text

    def __repr__(self):
        return f"{self.kind}:{self.text!r}"


def parse(log, shown=None):
    """What Orca presented, in order, as a stretch of its debug log tells, and the line it showed
    last in braille, from which the next stretch goes on."""
    found = [(m.start(), "speech", m) for m in SPEECH.finditer(log)]
    found += [(m.start(), "braille", m) for m in BRAILLE.finditer(log)]
    found += [(m.start(), "saved", m) for m in SAVED.finditer(log)]
    found += [(m.start(), "key", m) for m in KEY_HANDLED.finditer(log)]
    found += [(m.start(), "gone", m) for m in DEACTIVATED.finditer(log)]
    events = []
    for _, kind, match in sorted(found, key=lambda item: item[0]):
        if kind in ("key", "gone"):
            events.append(Event(kind, match.group(1) if match.groups() else ""))
        elif kind == "saved":
            # Orca 48 names what it kept; Orca 43 kept what it last flashed.
            events.append(Event("message", match.group(1) if match.groups() else shown))
        else:
            if kind == "speech":
                text = ast.literal_eval(match.group(1)).removesuffix(".")
            else:
                text = INDENT.sub("\n", match.group(1))
                shown = text
            events.append(Event(kind, text))
    return events, shown


# Where each line of the log that begins a record of its own starts, and the line of braille,
# which the part of it shown on the display follows as a record of its own.
RECORD = re.compile(rf"^{STAMP} - ", re.M)
BRAILLE_RECORD = re.compile(rf"{STAMP} - BRAILLE LINE:  ")


def spoken(events):
    """What was said, with the spaces a voice does not speak trimmed away."""
    return [e.text.strip() for e in events if e.kind == "speech"]


def brailled(events):
    return [e.text for e in events if e.kind == "braille"]


def messages(events):
    return [e.text for e in events if e.kind == "message"]


def began_before(events, beginning, utterance):
    """Whether something Orca said began so before it first said the utterance; False where it
    never said the utterance."""
    said = spoken(events)
    return utterance in said and any(earlier.startswith(beginning)
                                     for earlier in said[:said.index(utterance)])


def heard_of_before_the_key(events, window):
    """Whether Orca heard of the window's deactivation before the key pressed next: it heard of
    the key only once the program had acted on it. Orca handles a key as it hears of it, and
    the events it has queued only after that, so it may have handled the deactivation before the
    key or not."""
    for event in events:
        if event.kind == "key":
            return False
        if event.kind == "gone" and window in event.text:
            return True
    return False


# The lines of Orca 48's log that tell how its generators came to read the letter: the caches
# of what it generates, which a clock of its own empties every two seconds, and the generators'
# steps in the letter's reading, braille's first, then speech's.
LETTER_READING = re.compile(
    rf"^{STAMP} - (?:(?P<emptied>GENERATOR: Clearing cache\.)"
    rf"|(?P<braille>BRAILLE GENERATOR: BrailleGenerator\._generate_dialog for \[dialog: "
    rf"'Complaint Letter'\])"
    rf"|(?P<speech>SPEECH GENERATOR: SpeechGenerator\._generate_dialog for \[dialog: "
    rf"'Complaint Letter'\])"
    rf"|(?P<labels>GENERATOR: _generate_accessible_static_text: )"
    rf"|(?P<text>GENERATOR: _generate_text_expanding_embedded_objects: ))", re.M)


def caches_emptied_mid_reading(log):
    """For each reading of the letter in Orca's debug log, in turn, whether Orca 48 emptied its
    caches in the reading before it, between braille's look at the labels and speech's first look
    at the letter's text, and not again since. Speech then kept, as the letter's text, a list
    that its look at the labels filled with the labels alone, and the next reading that finds it
    kept speaks the labels alone (orca/generator.py, _generate_text_expanding_embedded_objects
    and _generate_accessible_static_text, which add to the list kept; speech_generator.py,
    _generate_dialog, which speaks that list alone when it holds anything)."""
    readings, emptied, emptied_now, step = [], False, False, None
    for mark in LETTER_READING.finditer(log):
        if mark["braille"]:
            step, emptied_now = "braille", False
        elif mark["labels"] and step == "braille":
            step = "between"
        elif mark["speech"]:
            readings.append(emptied)
            step = "speech" if step == "between" else None
        elif mark["text"] and step == "speech":
            step, emptied = None, emptied_now
        elif mark["emptied"]:
            emptied_now = emptied_now or step in ("between", "speech")
            emptied = False
    return readings


# The lines of Orca 43's log that tell how it came to the main window as the letter went.
MAIN_WINDOW_TAKEN = re.compile(
    rf"^(?:{STAMP} - (?:(?P<taken>INPUT EVENT: Updated window and active window to "
    rf"\[frame \| Pobbin\])"
    rf"|(?P<activation>EVENT MANAGER: Dequeued window:activate \[frame \| Pobbin\])"
    rf"|(?P<already>DEFAULT: Event is for active window\.))"
    rf"|(?P<key>KEYBOARD_EVENT:  type=ATSPI_KEY_PRESSED_EVENT$))", re.M)


def main_window_taken_at_the_key(log):
    """Whether, since the last key pressed, Orca 43 took the main window as active at a key's
    event, with no window of its own then (orca/input_event.py, KeyboardEvent.__init__), before it
    handled the main window's activation, and so found that activation to be for the window
    already active (scripts/default.py, onWindowActivated), which it then does not present."""
    step = None
    for mark in MAIN_WINDOW_TAKEN.finditer(log):
        if mark["key"]:
            step = "pressed"
        elif mark["taken"] and step == "pressed":
            step = "taken"
        elif mark["activation"]:
            step = "activating" if step == "taken" else None
        elif mark["already"] and step == "activating":
            step = "silent"
    return step == "silent"


def listens_for_windows(registry):
    """Whether the accessibility registry, reached through the connection given, lists a
    listener for windows made active."""
    events = registry.call_sync(
        "org.a11y.atspi.Registry", "/org/a11y/atspi/registry", "org.a11y.atspi.Registry",
        "GetRegisteredEvents", None, GLib.VariantType("(a(ss))"), Gio.DBusCallFlags.NONE, 10000,
        None).unpack()[0]
    # As the registry names them: "Window:Activate:", or "Window:" for all of them.
    return any(event.lower() in ("window:", "window:activate:") for _, event in events)


def silent_orca(folder, env):
    """Writes a silent Orca's preferences into the folder, and gives the command and the
    environment, made from the one given, that start Orca with them. Its messages and role names
    are English, whatever the person's language. BrlAPI is sent to a display that is not there,
    never to a real one."""
    folder = Path(folder)
    env = dict(env, LC_ALL="C.UTF-8", BRLAPI_HOST=":none", PYTHONPATH=str(RECORDER),
               PYTHONDONTWRITEBYTECODE="1")
    env.pop("LANGUAGE", None)
    if VERSION < 51:
        folder.mkdir(parents=True, exist_ok=True)
        (folder / "user-settings.conf").write_text(json.dumps(USER_SETTINGS, indent=4))
        return ["orca", "-u", str(folder)], env
    # GLib's keyfile backend keeps them in XDG_CONFIG_HOME, which is the folder for Orca alone.
    keyfile = folder / "glib-2.0" / "settings" / "keyfile"
    keyfile.parent.mkdir(parents=True, exist_ok=True)
    keyfile.write_text("".join(
        f"[{group}]\n" + "".join(f"{key}={value}\n" for key, value in keys.items())
        for group, keys in GSETTINGS.items()))
    env.update(GSETTINGS_BACKEND="keyfile", XDG_CONFIG_HOME=str(folder))
    return ["orca"], env


# Speech synthesisers, by the program that each process runs: speech-dispatcher and its modules.
SYNTHESISER = re.compile(r"speech-dispatcher|sd_.*|espeak.*")


def running_programs():
    """Each process running where the tests run, as its process ID and the program it runs, by
    its command's first word without its folder. Not by the names the kernel gives processes, cut
    to 15 characters, which would count speech-dispatcher's maintainer script, run by apt as it
    installs the synthesiser, as the synthesiser itself."""
    for cmdline in Path("/proc").glob("[0-9]*/cmdline"):
        try:
            program = cmdline.read_bytes().split(b"\0")[0].decode(errors="replace")
        except OSError:
            continue
        yield int(cmdline.parent.name), program.rsplit("/", 1)[-1]


def speech_synthesisers():
    """The speech synthesisers running where the tests run; continuous integration looks for them
    too, by the same means."""
    return sorted(program for _, program in running_programs() if SYNTHESISER.fullmatch(program))


class Orca:
    """Orca, started afresh on a desktop with preferences in the desktop's folder, and what it has
    presented since."""

    def __init__(self, desktop):
        self.desktop = desktop
        desktop.assistive_tool = True
        # The session's own environment, so that Orca reads this desktop alone and writes only in
        # its folder.
        command, env = silent_orca(desktop.folder / "orca", desktop.env)

        # Orca writes its debug log through Python's buffers and never flushes them: into a file,
        # a line shows only once kilobytes more have followed it. A terminal is written line by
        # line, so the log goes to one, and a thread reads it as it comes. This end of the
        # terminal stays open too: one that nobody holds open reads as ended.
        self._terminal, self._held = pty.openpty()
        tty.setraw(self._held)
        self._chunks = []
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        # The log read so far, and how much of it has been parsed into the events so far: Orca 51
        # logs a megabyte in a test, too much to parse whole each time the tests look.
        self._taken, self._text, self._parsed, self._shown = 0, "", 0, None
        self._decoder = codecs.getincrementaldecoder("utf-8")(errors="replace")
        self._events = []
        self._seen = 0
        self.process = desktop.processes.start(
            "orca", [*command, f"--debug-file={os.ttyname(self._held)}"], env)

    def _read(self):
        while True:
            try:
                chunk = os.read(self._terminal, 65536)
            except OSError:
                return
            if not chunk:
                return
            self._chunks.append(chunk)

    def log(self):
        """The debug log so far."""
        return b"".join(list(self._chunks)).decode(errors="replace").replace("\r\n", "\n")

    def report(self):
        """What Orca said of itself, and the end of its debug log, to tell why it failed."""
        return (self.desktop.processes.log("orca") + "\n... its debug log ends:\n"
                + self.log()[-3000:])

    def events(self):
        """All that Orca has presented so far."""
        chunks = len(self._chunks)
        if chunks == self._taken:
            return self._events
        read = b"".join(self._chunks[self._taken:chunks])
        self._taken = chunks
        self._text += self._decoder.decode(read).replace("\r\n", "\n")
        # Whole lines only, and a line of braille not before the record that follows it.
        end = self._text.rfind("\n") + 1
        last = None
        for last in RECORD.finditer(self._text, self._parsed, end):
            pass
        if last is not None and BRAILLE_RECORD.match(self._text, last.start()):
            end = last.start()
        if end > self._parsed:
            events, self._shown = parse(self._text[self._parsed:end], self._shown)
            self._events += events
            self._parsed = end
        return self._events

    def new(self):
        """What Orca has presented since it was last heard out."""
        if self.process.poll() is not None:
            raise RuntimeError(f"Orca ended, with status {self.process.returncode}:\n"
                               + self.report())
        return self.events()[self._seen:]

    def wait_until_heard(self, until, seconds=10.0):
        """Listens until what Orca has presented since it was last heard out meets until(events),
        or the time runs out, and gives all of that."""
        wait_until(self.new, until=until, seconds=seconds)
        events = self.new()
        self._seen += len(events)
        return events

    def wait_until_ready(self, seconds=30.0):
        """Waits until Orca has come to read the desktop, once it has greeted the person in speech
        and in braille and the accessibility registry lists it as listening for windows made
        active, and gives whether it has, speaking through the recorder alone. Orca goes on
        asking for events after its greeting; a program that joins the bus in between reads
        from the registry that nobody listens for the rest, and tells nobody of them."""
        def greeted(new):
            return GREETING.removesuffix(".") in spoken(new) and GREETING in brailled(new)
        if not (greeted(self.wait_until_heard(greeted, seconds)) and RECORDING in self.log()):
            return False
        registry = bus_at(self.desktop.a11y_address)
        try:
            return wait_until(lambda: listens_for_windows(registry), seconds=seconds)
        finally:
            registry.close_sync(None)

    def stop(self):
        """Ends Orca and what it started, and keeps its debug log beside the desktop's logs."""
        # Orca takes a signal to end only once its main loop next wakes, seconds later, and all it
        # would do then is undo its settings on this desktop, which ends with it.
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.desktop.processes.stop(self.process)
        os.close(self._held)
        self._reader.join(5)
        os.close(self._terminal)
        (self.desktop.folder / "logs" / "orca-debug.log").write_text(self.log())
