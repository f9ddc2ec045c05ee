// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#include "accessibility.h"
#include "form1.h"

#include <QAccessible>
#include <QApplication>
#include <QIcon>
#include <QPixmap>

// Qt speaks X11 only where it was built to, and libX11 is there only where the build found it.
#if QT_CONFIG(xcb) && defined(POBBIN_XKBLIB)
#include <X11/XKBlib.h>
#define POBBIN_REPEAT_BY_PRESSES
#endif

// The drawings are compiled in and read by Qt's own XPM reader. Loaded as image files, they
// would have Qt look through and load its image format plugins before the first frame.
#include "pobbin-16.xpm"
#include "pobbin-32.xpm"

namespace {

QIcon programIcon()
{
    QIcon icon;
    icon.addPixmap(QPixmap(pobbin_16_xpm));
    icon.addPixmap(QPixmap(pobbin_32_xpm));
    return icon;
}

// A held key is one press. The X server repeats it as a release and a press at one instant, and
// Qt takes such a pair for a repeat only when the press has already arrived as it reads the
// release; when it has not, the key is pressed twice. Asked, the server repeats a held key by
// presses alone, and Qt knows each for a repeat. Other window systems, Wayland among them, have
// it so already.
void repeatHeldKeysByPresses()
{
#ifdef POBBIN_REPEAT_BY_PRESSES
    if (const auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>())
        XkbSetDetectableAutoRepeat(x11->display(), True, nullptr);
#endif
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Before any widget: Qt keeps the first interface it makes for a widget, and makes one as
    // soon as a screen reader may hear of the widget, as of its title being set.
    QAccessible::installFactory(accessibleInterface);
    QApplication::setApplicationName(QStringLiteral("Pobbin"));
    QApplication::setApplicationVersion(QStringLiteral(POBBIN_VERSION));
    // Lets the desktop match the window to the installed entry and its icon.
    QApplication::setDesktopFileName(QStringLiteral(POBBIN_APP_ID));
    QApplication::setWindowIcon(programIcon());
    repeatHeldKeysByPresses();

    Form1 window;
    window.show();
    return QApplication::exec();
}
