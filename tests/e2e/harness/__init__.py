# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""What the end-to-end tests drive Pobbin with: desktops of their own (desktops), the design
they hold Pobbin against (design), the one driver of Pobbin, used as a person uses it (pobbin)
with its view on the accessibility bus (accessible), and beneath those the X screen, keyboards,
Wayland's protocol, the screen reader and the ways to wait (waiting).

The benchmarks and the scripts use it too, with tests/e2e on their PYTHONPATH.
"""
