# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""What the end-to-end tests drive Pobbin with: desktops of their own (desktops), the design
they hold Pobbin against (design), the one driver of Pobbin, used as a person uses it (pobbin)
with its view on the accessibility bus (accessible), and beneath those the X screen (xscreen),
mutter's screen cast (screencast), keyboards, Wayland's protocol, the screen reader, wine's
prefixes (wineprefix), UI Automation under wine (uiautomation) and the ways to wait (waiting);
and the allowances, each outcome taken besides the one a quiet machine gives (allowances).

Whether a method waits is in its name, in every layer. wait_for_THING waits until the thing has
come, or its time runs out, and gives what it saw last (None, where nothing came);
wait_until_CONDITION waits until the condition holds, or its time runs out, and gives what it saw
last where there is something to see, for the caller to check, so that a failure shows what was
seen. One that acts first says so too (press_and_wait_for_letter, ping_and_wait_for_answer,
move_and_wait_until_settled). Each that polls does so through waiting.wait_until. Every other
method waits for nothing that it names: an action returns once its input is on its way, having
waited only for what it acts on (the window it clicks to be shown), a desktop's start returns
once the desktop is up, and a reading tells how things are now; but a reading of a cast
screen first waits for the screen to settle, as an eye would.

The benchmarks and the scripts use it too, with tests/e2e on their PYTHONPATH.
"""
