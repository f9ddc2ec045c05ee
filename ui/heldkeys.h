// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#pragma once

// A held key is one press, and a key pressed twice is two. The X server repeats a held key as a
// release and a press at one instant, and Qt takes such a pair for a repeat only when the press
// has already arrived as it reads the release; when it has not, the key is pressed twice. Asked,
// the server repeats a held key by presses alone, and the button, already down, clicks once, as
// the key comes up. Qt still takes a release and a press of one key at one instant for a repeat,
// and the button then ignores both; yet the server stamps each key with the instant it reads it,
// and XWayland reads at once the keys that waited for it, or for the compositor, on a busy
// machine. So once the server repeats by presses alone, Pobbin takes no key for a repeat. Other
// window systems, Wayland among them, have it so already. Called once the application is made.
void repeatHeldKeysByPresses();
