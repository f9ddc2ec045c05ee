# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""An X screen as a person meets it: the windows on it, where they are and what they show, as the
X server and the window manager tell; and the mouse and keyboard, through XTEST."""

import subprocess
import time

from Xlib import X, XK, Xatom, display
from Xlib.error import BadWindow
from Xlib.ext import xtest
from Xlib.protocol import event

from design import Rect
from waiting import wait_until

# ICCCM's window states, as WM_STATE holds them.
WM_STATES = {0: "withdrawn", 1: "normal", 3: "minimised"}
MODIFIERS = {"shift": "Shift_L", "ctrl": "Control_L", "alt": "Alt_L"}
# How long a quick person's key or button stays down, and up between two. Input events that
# arrive in the very same millisecond are not what a keyboard sends: Qt takes a key released and
# pressed again at one instant for the key's own repeat.
KEYSTROKE = 0.012


class Keyboard:
    """Keys by name, pressed as a person presses them, on a keyboard that gives
    send_key(name, pressed) for one key at a time."""

    def key(self, *combinations):
        """Presses and releases keys in turn, each one a name such as "space" or "shift+Tab"."""
        for combination in combinations:
            *modifiers, last = combination.split("+")
            names = [MODIFIERS[modifier] for modifier in modifiers] + [last]
            for name in names:
                self.send_key(name, True)
            for name in reversed(names):
                self.send_key(name, False)

    def hold(self, name, seconds):
        """Holds a key down, as long as a person might, and lets it go."""
        self.send_key(name, True)
        time.sleep(seconds)
        self.send_key(name, False)

    def type(self, text):
        self.key(*("space" if character == " " else character for character in text))


class Screen(Keyboard):
    """One connection to the X server of a desktop. Its keys are XTEST's, as from a keyboard on
    the X server."""

    def __init__(self, name):
        self.name = name
        self.display = display.Display(name)
        self.root = self.display.screen().root
        self.pings = 0

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def close(self):
        self.display.close()

    def atom(self, name):
        return self.display.intern_atom(name)

    def atom_name(self, atom):
        return self.display.get_atom_name(atom)

    def property(self, window, name, kind=X.AnyPropertyType):
        try:
            value = window.get_full_property(self.atom(name), kind)
        except BadWindow:
            return None
        return value.value if value is not None else None

    def window(self, wid):
        return self.display.create_resource_object("window", wid)

    # The windows on the screen.

    def window_manager(self):
        """The window manager's check window, once a window manager manages the screen."""
        check = self.property(self.root, "_NET_SUPPORTING_WM_CHECK", Xatom.WINDOW)
        if not check:
            return None
        window = self.window(check[0])
        return window if self.property(window, "_NET_SUPPORTING_WM_CHECK") is not None else None

    def title(self, window):
        name = self.property(window, "_NET_WM_NAME", self.atom("UTF8_STRING"))
        if name is None:
            name = self.property(window, "WM_NAME")
        return name.decode() if isinstance(name, bytes) else name

    def windows(self, pid, title, visible=True):
        """A program's top-level windows of that title, shown ones only unless told otherwise."""
        found = []

        def walk(window):
            try:
                tree = window.query_tree()
            except BadWindow:
                return
            for child in tree.children:
                owner = self.property(child, "_NET_WM_PID", Xatom.CARDINAL)
                if owner and owner[0] == pid and self.property(child, "WM_CLASS") is not None:
                    if self.title(child) == title and (not visible or self.viewable(child)):
                        found.append(child)
                else:
                    walk(child)

        walk(self.root)
        return found

    def viewable(self, window):
        try:
            return window.get_attributes().map_state == X.IsViewable
        except BadWindow:
            return False

    def client_area(self, window):
        """Where the window's client area lies on the screen."""
        try:
            geometry = window.get_geometry()
            origin = window.translate_coords(self.root, 0, 0)
        except BadWindow:
            return None
        return Rect(-origin.x, -origin.y, geometry.width, geometry.height)

    def wm_state(self, window):
        """The window manager's own view of the window: normal, minimised or withdrawn."""
        state = self.property(window, "WM_STATE")
        return WM_STATES.get(state[0]) if state else "withdrawn"

    def net_wm_state(self, window):
        return {self.atom_name(atom).removeprefix("_NET_WM_STATE_")
                for atom in self.property(window, "_NET_WM_STATE", Xatom.ATOM) or ()}

    def allowed_actions(self, window):
        return {self.atom_name(atom).removeprefix("_NET_WM_ACTION_")
                for atom in self.property(window, "_NET_WM_ALLOWED_ACTIONS", Xatom.ATOM) or ()}

    def size_limits(self, window):
        """The smallest and the largest size the program allows, as (width, height) each."""
        hints = window.get_wm_normal_hints()
        return (hints.min_width, hints.min_height), (hints.max_width, hints.max_height)

    def icon_images(self, window):
        """The window's icon images as the window manager gets them: (width, height, pixels)."""
        data = list(self.property(window, "_NET_WM_ICON", Xatom.CARDINAL) or ())
        images = []
        while len(data) >= 2:
            width, height = data[:2]
            images.append((width, height, tuple(data[2:2 + width * height])))
            del data[:2 + width * height]
        return images

    def window_class(self, window):
        return window.get_wm_class()

    def active(self):
        """The window that the window manager has made active, when it also has the X focus."""
        active = self.property(self.root, "_NET_ACTIVE_WINDOW", Xatom.WINDOW)
        focus = self.display.get_input_focus().focus
        if not active or isinstance(focus, int) or focus.id != active[0]:
            return None
        return active[0]

    def topmost(self):
        """The top-level window at the top of the window manager's stacking order."""
        stacking = self.property(self.root, "_NET_CLIENT_LIST_STACKING", Xatom.WINDOW)
        return stacking[-1] if stacking else None

    def pixels(self, rect):
        """What the screen shows in a rectangle: rows of (red, green, blue)."""
        image = self.root.get_image(rect.left, rect.top, rect.width, rect.height, X.ZPixmap,
                                    0xFFFFFFFF)
        data = image.data
        stride = len(data) // rect.height
        return [[(data[row + 4 * x + 2], data[row + 4 * x + 1], data[row + 4 * x])
                 for x in range(rect.width)]
                for row in range(0, stride * rect.height, stride)]

    # What a person asks of the window manager, through its own messages.

    def wm_round_trip(self):
        """Waits until the window manager has handled everything the X server sent it so far:
        asked for the frame it would give a new window, it answers in turn."""
        window = self.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        self._message(window, "_NET_REQUEST_FRAME_EXTENTS", [])
        answered = wait_until(lambda: self.property(window, "_NET_FRAME_EXTENTS") is not None)
        window.destroy()
        assert answered, "the window manager did not answer"

    def _message(self, window, name, data):
        message = event.ClientMessage(window=window, client_type=self.atom(name),
                                      data=(32, (data + [0] * 5)[:5]))
        mask = X.SubstructureRedirectMask | X.SubstructureNotifyMask
        self.root.send_event(message, event_mask=mask)
        self.display.flush()

    def maximise(self, window):
        self._message(window, "_NET_WM_STATE", [1, self.atom("_NET_WM_STATE_MAXIMIZED_VERT"),
                                                self.atom("_NET_WM_STATE_MAXIMIZED_HORZ"), 1])

    def minimise(self, window):
        self._message(window, "WM_CHANGE_STATE", [3])

    def activate(self, window):
        # As a pager or task bar asks, on the person's behalf.
        self._message(window, "_NET_ACTIVE_WINDOW", [2, X.CurrentTime])

    def move(self, window, left, top):
        """Asks for the window to be moved, and gives where its client area then settles, once
        the window manager has placed its frame around it."""
        before = self.client_area(window)
        window.configure(x=left, y=top)
        self.display.sync()
        moved = []

        def settled():
            moved.append(self.client_area(window))
            return len(moved) > 2 and moved[-1] != before and moved[-1] == moved[-3]
        assert wait_until(settled), "the window manager did not move the window"
        # A person lets go of a window before doing anything more with it; the program has then
        # heard where it is.
        self.ping(window)
        return moved[-1]

    def ping(self, window):
        """Waits until the program of the window has handled everything the X server sent it so
        far: it answers a window manager's ping in turn, as the root window hears."""
        # Qt answers to those who hear of the root window's own changes.
        self.root.change_attributes(event_mask=X.StructureNotifyMask)
        self.pings += 1
        protocols = self.atom("WM_PROTOCOLS")
        ping = event.ClientMessage(window=window, client_type=protocols,
                                   data=(32, [self.atom("_NET_WM_PING"), self.pings, window.id,
                                              0, 0]))
        window.send_event(ping)
        self.display.flush()

        def answered():
            while self.display.pending_events():
                reply = self.display.next_event()
                if (reply.type == X.ClientMessage and reply.client_type == protocols
                        and reply.data[1][1] == self.pings):
                    return True
            return False
        assert wait_until(answered), "the program did not answer"
        self.root.change_attributes(event_mask=X.NoEventMask)

    # The mouse and the keyboard.

    def click(self, window, point, times=1):
        """Moves the pointer to a point of a window's client area, and clicks there."""
        area = self.client_area(window)
        xtest.fake_input(self.display, X.MotionNotify, x=area.left + point[0],
                         y=area.top + point[1])
        self.display.sync()
        for _ in range(times):
            self._send(X.ButtonPress, 1)
            self._send(X.ButtonRelease, 1)

    def _send(self, kind, detail):
        xtest.fake_input(self.display, kind, detail)
        self.display.sync()
        time.sleep(KEYSTROKE)

    def keycode(self, name):
        code = self.display.keysym_to_keycode(XK.string_to_keysym(name))
        if not code:
            raise ValueError(f"no key on this keyboard gives {name}")
        return code

    def key_down(self, name):
        """Whether the X server has the key down, whatever keyboard it came from."""
        code = self.keycode(name)
        return bool(self.display.query_keymap()[code // 8] & (1 << code % 8))

    def send_key(self, name, pressed):
        self._send(X.KeyPress if pressed else X.KeyRelease, self.keycode(name))

    # The clipboard, through which a person reads a field.

    def clipboard(self):
        copied = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True,
                                text=True, env={"DISPLAY": self.name}, timeout=10)
        return copied.stdout if copied.returncode == 0 else None

    def set_clipboard(self, text):
        subprocess.run(["xclip", "-selection", "clipboard"], input=text, text=True,
                       env={"DISPLAY": self.name}, check=True, timeout=10,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
