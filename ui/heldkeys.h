// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#pragma once

// A held key is one press. The X server repeats it as a release and a press at one instant, and
// Qt takes such a pair for a repeat only when the press has already arrived as it reads the
// release; when it has not, the key is pressed twice. Asked, the server repeats a held key by
// presses alone, and Qt knows each for a repeat. Other window systems, Wayland among them, have
// it so already. Called once the application is made.
void repeatHeldKeysByPresses();
