# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
"""What the end-to-end tests drive Pobbin with: desktops of their own (desktops), the design
they hold Pobbin against (design), Pobbin used as a person uses it (pobbin), and beneath those the
X screen, keyboards, Wayland's protocol, the accessibility bus, the screen reader and the one way
to wait.

The benchmarks and the scripts use it too, with tests/e2e on their PYTHONPATH.
"""
