// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#include "heldkeys.h"

#include <QGuiApplication>

// Qt speaks X11 only where it was built to, and libX11 is there only where the build found it.
#if QT_CONFIG(xcb) && defined(POBBIN_XKBLIB)
#include <X11/XKBlib.h>
#define POBBIN_REPEAT_BY_PRESSES
#endif

void repeatHeldKeysByPresses()
{
#ifdef POBBIN_REPEAT_BY_PRESSES
    if (const auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>())
        XkbSetDetectableAutoRepeat(x11->display(), True, nullptr);
#endif
}
