# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""An X screen as a person meets it, in three parts: what the screen shows, as the X server and
the window manager tell (Screen); what a person asks of the window manager (WindowManager); and
the mouse (Mouse), through XTEST or the pointer of a compositor that XWayland follows. The
clipboard, through which a person reads a field, is a part of its own."""

import os
import subprocess
import time

from Xlib import X, XK, Xatom, display
from Xlib.error import BadMatch, BadWindow
from Xlib.ext import xtest
from Xlib.protocol import event

from . import allowances
from .design import Rect
from .keyboards import KEYSTROKE
from .waiting import wait_until

# ICCCM's window states, as WM_STATE holds them.
WM_STATES = {0: "withdrawn", 1: "normal", 3: "minimised"}


def connect(name, xauthority=None):
    """A connection to an X server, with the key to it where it asks for one."""
    if xauthority is None:
        return display.Display(name)
    # Xlib reads the key's file from the environment only.
    before = os.environ.get("XAUTHORITY")
    os.environ["XAUTHORITY"] = xauthority
    try:
        return display.Display(name)
    finally:
        if before is None:
            del os.environ["XAUTHORITY"]
        else:
            os.environ["XAUTHORITY"] = before


class Screen:
    """One connection to the X server of a desktop, and what the screen shows through it. The
    window manager and the mouse are reached through the same connection."""

    # Whether a click goes where the compositor shows a window, rather than where the X server
    # has it: so under GNOME's Wayland session, where mutter hands XWayland each click, and
    # under mutter 48 on X11 (the desktop says so).
    clicks_follow_the_picture = False

    def __init__(self, name, xauthority=None):
        self.name = name
        self.xauthority = xauthority
        self.display = connect(name, xauthority)
        self.root = self.display.screen().root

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

    def wm_check_window(self):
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

    def windows(self, pid, title=None, visible=True):
        """A program's top-level windows, of that title where one is given, and shown ones only
        unless told otherwise."""
        found = []

        def walk(window):
            try:
                tree = window.query_tree()
            except BadWindow:
                return
            for child in tree.children:
                owner = self.property(child, "_NET_WM_PID", Xatom.CARDINAL)
                if owner and owner[0] == pid and self.property(child, "WM_CLASS") is not None:
                    if (title is None or self.title(child) == title) and \
                            (not visible or self.viewable(child)):
                        found.append(child)
                else:
                    walk(child)

        walk(self.root)
        # A window that the window manager puts into its frame meanwhile is met twice: beside
        # the frame, and in it.
        return list(dict.fromkeys(found))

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

    def bare_window_height(self, window):
        """The height that the window manager gives a plain window of no toolkit's, with the
        same size hints as the window: its client area's, once it is shown and has settled."""
        bare = self.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        try:
            bare.set_wm_normal_hints(window.get_wm_normal_hints())
            hints = window.get_wm_normal_hints()
            bare.configure(width=max(hints.min_width, 1), height=max(hints.min_height, 1))
            bare.map()
            self.display.sync()
            heights = []

            def last_heights():
                if self.viewable(bare) and self.wm_state(bare) == "normal":
                    heights.append(bare.get_geometry().height)
                return heights[-3:]
            settled = wait_until(last_heights,
                                 until=lambda last: len(last) == 3 and len(set(last)) == 1)
            return settled[-1] if settled else None
        finally:
            bare.destroy()
            self.display.sync()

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
        return self.window(active[0])

    def topmost(self):
        """The top-level window at the top of the window manager's stacking order."""
        stacking = self.property(self.root, "_NET_CLIENT_LIST_STACKING", Xatom.WINDOW)
        return stacking[-1] if stacking else None

    def pixels(self, rect):
        """What the screen shows in a rectangle: rows of (red, green, blue)."""
        return self._rows(self.root, rect)

    @staticmethod
    def _rows(window, rect):
        image = window.get_image(rect.left, rect.top, rect.width, rect.height, X.ZPixmap,
                                 0xFFFFFFFF)
        data = image.data
        stride = len(data) // rect.height
        return [[(data[row + 4 * x + 2], data[row + 4 * x + 1], data[row + 4 * x])
                 for x in range(rect.width)]
                for row in range(0, stride * rect.height, stride)]

    def shows(self, window, part):
        """Whether the screen shows a part of the window's client area just as the program has
        drawn it there. A compositing window manager makes the screen from the windows' own images,
        and may show a new window faded, scaled or not at all for a while."""
        seen = self.drawn_and_shown(window, part)
        return seen is not None and seen[0] == seen[1]

    def drawn_and_shown(self, window, part):
        """What a part of the window's client area holds as its program has drawn it, and what
        the screen shows there: two sets of rows of (red, green, blue), of the part that lies on
        the screen; or None while there is nothing drawn there to see."""
        area = self.client_area(window)
        if area is None:
            return None
        screen = self.display.screen()
        left, top = max(part.left, 0, -area.left), max(part.top, 0, -area.top)
        right = min(part.left + part.width, area.width, screen.width_in_pixels - area.left)
        bottom = min(part.bottom, area.height, screen.height_in_pixels - area.top)
        if right <= left or bottom <= top:
            return None
        drawn_part = Rect(left, top, right - left, bottom - top)
        try:
            drawn = self._rows(window, drawn_part)
        except (BadMatch, BadWindow):
            return None
        # A window that its program has not drawn yet is black, under a compositing window
        # manager, and its frame's place on the screen black too: there is nothing to see there
        # yet, let alone to click.
        if all(pixel == (0, 0, 0) for row in drawn for pixel in row):
            return None
        return drawn, self.pixels(drawn_part._replace(left=area.left + left, top=area.top + top))

    def button_down(self):
        """Whether the X server has the first mouse button down."""
        return bool(self.root.query_pointer().mask & X.Button1Mask)

    def keycode(self, name):
        code = self.display.keysym_to_keycode(XK.string_to_keysym(name))
        if not code:
            raise ValueError(f"no key on this keyboard gives {name}")
        return code

    def key_down(self, name):
        """Whether the X server has the key down, whatever keyboard it came from."""
        code = self.keycode(name)
        return bool(self.display.query_keymap()[code // 8] & (1 << code % 8))

    def screenshot(self, path):
        """Saves what the whole screen shows as a PNG file."""
        subprocess.run(["import", "-display", self.name, "-window", "root", str(path)],
                       check=True, timeout=30, capture_output=True, text=True)


class CastScreen(Screen):
    """An X server whose root window holds no picture, as XWayland's: what the screen shows
    comes from the compositor, as a person sees it, while each window's own pixels still come
    from the X server."""

    clicks_follow_the_picture = True

    def __init__(self, name, xauthority, cast):
        super().__init__(name, xauthority)
        self.cast = cast

    def pixels(self, rect):
        # A reading, as the screen's is: the cast shows the screen once its last change has come.
        return self.cast.wait_for_pixels(rect)

    def screenshot(self, path):
        self.cast.screenshot(path)


class WindowManager:
    """What a person asks of the window manager of a screen, through its own messages."""

    # How a ping's answer reaches the root window's listeners: Qt sends it to those who hear of
    # the root window's own changes; wine to those who hear of its children's.
    ping_answer = X.StructureNotifyMask

    def __init__(self, screen):
        self.screen = screen
        self.pings = 0
        # How many windows it has been asked to minimise: a window manager may go on showing a
        # window it minimises for a while without unmapping it (Mouse.minimising_shows_for).
        self.minimised = 0
        # The window whose frame the window manager is asked about, one for the screen's life:
        # mutter 43, on a busy machine, still set about a window made and gone at once, and
        # ended on the X server's error.
        self.asked_about = None

    def wait_until_caught_up(self):
        """Waits until the window manager has handled everything the X server sent it so far:
        asked for the frame it would give a new window, it answers in turn."""
        screen = self.screen
        if self.asked_about is None:
            self.asked_about = screen.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        window = self.asked_about
        window.delete_property(screen.atom("_NET_FRAME_EXTENTS"))
        self._message(window, "_NET_REQUEST_FRAME_EXTENTS", [])
        extents = wait_until(lambda: screen.property(window, "_NET_FRAME_EXTENTS"),
                             until=lambda found: found is not None)
        assert extents is not None, "the window manager did not answer"

    def _message(self, window, name, data):
        message = event.ClientMessage(window=window, client_type=self.screen.atom(name),
                                      data=(32, (data + [0] * 5)[:5]))
        mask = X.SubstructureRedirectMask | X.SubstructureNotifyMask
        self.screen.root.send_event(message, event_mask=mask)
        self.screen.display.flush()

    def maximise(self, window):
        atom = self.screen.atom
        self._message(window, "_NET_WM_STATE", [1, atom("_NET_WM_STATE_MAXIMIZED_VERT"),
                                                atom("_NET_WM_STATE_MAXIMIZED_HORZ"), 1])

    def minimise(self, window):
        self._message(window, "WM_CHANGE_STATE", [3])
        self.minimised += 1

    def activate(self, window):
        # As a pager or task bar asks, on the person's behalf.
        self._message(window, "_NET_ACTIVE_WINDOW", [2, X.CurrentTime])

    def move_and_wait_until_settled(self, window, left, top):
        """Asks for the window to be moved, waits until it has settled, once the window manager
        has placed its frame around it, and gives where its client area lies then."""
        screen = self.screen
        # A person takes hold of a window once it has settled where its program put it: wine
        # may still be placing a window it has just shown, and would undo a move meanwhile.
        self.ping_and_wait_for_answer(window)
        before = screen.client_area(window)
        window.configure(x=left, y=top)
        screen.display.sync()
        moved = []

        def last_places():
            moved.append(screen.client_area(window))
            return moved[-3:]

        def settled(places):
            return len(places) == 3 and places[-1] != before and places[-1] == places[0]
        places = wait_until(last_places, until=settled)
        assert settled(places), \
            f"the window manager did not move the window from {before}: it was last at {places}"
        # A person lets go of a window before doing anything more with it; the program has then
        # heard where it is.
        self.ping_and_wait_for_answer(window)
        return places[-1]

    def ping_and_wait_for_answer(self, window):
        """Pings the program of the window as a window manager does, and waits for its answer:
        it has then handled everything the X server sent it before, as it answers in turn."""
        display, root = self.screen.display, self.screen.root
        root.change_attributes(event_mask=self.ping_answer)
        self.pings += 1
        protocols = self.screen.atom("WM_PROTOCOLS")
        ping = event.ClientMessage(window=window, client_type=protocols,
                                   data=(32, [self.screen.atom("_NET_WM_PING"), self.pings,
                                              window.id, 0, 0]))
        window.send_event(ping)
        display.flush()

        def answered():
            while display.pending_events():
                reply = display.next_event()
                if (reply.type == X.ClientMessage and reply.client_type == protocols
                        and reply.data[1][1] == self.pings):
                    return True
            return False
        assert wait_until(answered), "the program did not answer the window manager's ping"
        root.change_attributes(event_mask=X.NoEventMask)


class ConfiguringWindowManager(WindowManager):
    """A window manager that answers no request for a new window's frame, as KWin, nor one for
    its manager selection, as kwin_wayland 6.7 (the selection's owner is a bare window there).
    It takes the requests to change the root's children, and asked to resize one that it does
    not manage, resizes it in turn, as KWin does (src/events.cpp): the window is widened or
    narrowed by a pixel, and the X server tells of its new size once the window manager has
    passed the request on."""

    # The width that the window asked about was last given.
    width = 1

    def wait_until_caught_up(self):
        screen = self.screen
        display = screen.display
        if self.asked_about is None:
            self.asked_about = screen.root.create_window(0, 0, self.width, 1, 0,
                                                         X.CopyFromParent,
                                                         event_mask=X.StructureNotifyMask)
        self.width = 3 - self.width
        self.asked_about.configure(width=self.width)
        display.flush()

        def answered():
            while display.pending_events():
                reply = display.next_event()
                if (reply.type == X.ConfigureNotify and reply.window == self.asked_about
                        and reply.width == self.width):
                    return True
            return False
        assert wait_until(answered), "the window manager did not answer"


class XTestPointer:
    """The X server's pointer, moved and its first button pressed through XTEST, as from a mouse
    on the X server."""

    def __init__(self, screen):
        self.screen = screen

    def move(self, x, y):
        xtest.fake_input(self.screen.display, X.MotionNotify, x=x, y=y)

    def button(self, pressed):
        xtest.fake_input(self.screen.display, X.ButtonPress if pressed else X.ButtonRelease, 1)

    def sync(self):
        """Waits until the X server has taken everything sent so far."""
        self.screen.display.sync()


class Mouse:
    """The mouse of a screen, with the pointer that the desktop gives: by default the X server's,
    through XTEST. A pointer moves to a point of the screen and presses or releases the first
    button, each sent as fast as the way to the X server takes it, and waits until its server
    has taken all it was sent (sync)."""

    # How long the screen goes on showing a window as drawn before its latest drawing before a
    # click goes ahead on that: many times what the slowest compositor here takes on a quiet
    # machine, a fraction of what a person takes to click.
    EARLIER_DRAWING_STANDS = 0.25
    # A window manager that hands a click on a window without the focus on as it has last seen
    # the windows, rather than as the X server has them: a person clicks once the screen shows
    # what they click, which that window manager draws once it has caught up (the desktop says
    # so).
    window_manager = None
    # How long that window manager goes on showing a window it minimises, which it keeps mapped,
    # on its way off the screen across the windows between, and hands a click on them to it
    # meanwhile (the desktop says so): the first click after a minimise goes ahead once the
    # screen has shown the window clicked, as drawn, for that long.
    minimising_shows_for = 0.0

    def __init__(self, screen, pointer=None):
        self.screen = screen
        self.pointer = pointer if pointer is not None else XTestPointer(screen)
        self.minimised_seen = 0
        # The windows that the screen has shown as drawn since a window last went from it, with
        # a connection of its own that hears each one unmapped: its own, and any on top of it.
        self.shown = set()
        self.unmaps = connect(screen.name, screen.xauthority)
        self.unmaps.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.unmaps.sync()

    def close(self):
        self.unmaps.close()

    def click(self, window, point, times=1, paced=True):
        """Moves the pointer to a point of a window's client area and, once the screen shows the
        window there, clicks: at a quick person's pace, or with no pause between the clicks, as
        fast as the pointer's server takes them."""
        self.wait_until_shown(window, point)
        self.move_to(window, point)
        for _ in range(times):
            for down in (True, False):
                self.pointer.button(down)
                if paced:
                    self.pointer.sync()
                    # mutter 48's button grab holds the pointer still until mutter has seen the
                    # press. Under load, more then came to Pobbin between the press and its
                    # release, and at times the click was lost. The X server shows the button
                    # down once the press has gone on, and under kwin_wayland once KWin has
                    # handed it to XWayland.
                    state = wait_until(self.screen.button_down, until=lambda state: state == down)
                    assert state == down, "the X server did not take the click"
                    time.sleep(KEYSTROKE)
        self.pointer.sync()

    def move_to(self, window, point):
        """Moves the pointer to a point of a window's client area, wherever the window is."""
        area = self.screen.client_area(window)
        if area is not None:
            self.pointer.move(area.left + point[0], area.top + point[1])
            self.pointer.sync()

    def wait_until_shown(self, window, point):
        """Waits, once each time the window is mapped, until the screen shows it where it is to
        be clicked, with the pointer there."""
        # mutter 48 keeps a button grab of its own on the windows it frames, so each click on
        # them goes to mutter first; it hands the click on only where its compositor shows the
        # window, and one on a window still zooming in as it comes up is lost. A person clicks
        # what the screen shows. Only the first click waits: under load, mutter's compositor at
        # times misses a window's latest drawing and goes on showing the one before. Where
        # clicks follow the picture, the first click after a window has gone waits again, on
        # whatever window: mutter fades a window out over those beneath it, and hands a click
        # there to the window it still shows, which is gone. Elsewhere only the window's own
        # going counts, and the X server takes the click: under mutter 43 on two busy cores, a
        # click on the main window just after the letter had gone waited more than 20 s so.
        # muffin unmaps no window it minimises, and shows it shrinking away over the others: the
        # first click after a minimise waits too, and for as long as that shows.
        while self.unmaps.pending_events():
            unmapped = self.unmaps.next_event()
            if unmapped.type != X.UnmapNotify:
                continue
            if self.screen.clicks_follow_the_picture:
                self.shown.clear()
            else:
                self.shown.discard(unmapped.window.id)
        held_for = 0.0
        if self.window_manager is not None \
                and self.window_manager.minimised != self.minimised_seen:
            self.minimised_seen = self.window_manager.minimised
            self.shown.clear()
            held_for = self.minimising_shows_for
        if window.id in self.shown:
            return
        if self.window_manager is not None:
            self.window_manager.wait_until_caught_up()
        self.unmaps.create_resource_object("window", window.id).change_attributes(
            event_mask=X.StructureNotifyMask)
        self.unmaps.sync()
        # A few pixels each way.
        around = Rect(point[0] - 4, point[1] - 4, 9, 9)
        # A person moves the pointer onto what they see drawn and are about to click, and clicks
        # once the screen shows it there, as now drawn. A compositor shows each drawing a moment
        # after it is drawn, marco's some 18 ms: a click goes ahead on a drawing from before the
        # latest (an allowance) only where the screen has gone on showing it for a while.
        drawings = []
        earlier_since = None
        drawn_since = None

        def shown_with_pointer_there():
            nonlocal earlier_since, drawn_since
            seen = self.screen.drawn_and_shown(window, around)
            if seen is None:
                drawn_since = None
                return False
            drawn, shown = seen
            if drawn not in drawings:
                drawings.append(drawn)
            self.move_to(window, point)
            if shown == drawn:
                earlier_since = None
                if drawn_since is None:
                    drawn_since = time.monotonic()
                return time.monotonic() - drawn_since >= held_for
            drawn_since = None
            if shown not in drawings:
                earlier_since = None
                return False
            if earlier_since is None:
                earlier_since = time.monotonic()
            return time.monotonic() - earlier_since >= self.EARLIER_DRAWING_STANDS \
                and allowances.compositor_showed_an_earlier_drawing(shown, drawings)

        shown = wait_until(shown_with_pointer_there, seconds=20.0)
        assert shown, "the screen does not show the window where it is to be clicked"
        self.shown.add(window.id)


class Clipboard:
    """The clipboard of an X server, through which a person reads a field."""

    def __init__(self, name, xauthority=None):
        self.env = {"DISPLAY": name}
        if xauthority is not None:
            self.env["XAUTHORITY"] = xauthority

    def text(self):
        copied = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True,
                                text=True, env=self.env, timeout=10)
        return copied.stdout if copied.returncode == 0 else None

    def set_text(self, text):
        subprocess.run(["xclip", "-selection", "clipboard"], input=text, text=True,
                       env=self.env, check=True, timeout=10,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
