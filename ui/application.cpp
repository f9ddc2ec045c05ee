// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#include "application.h"

#include "accessibility.h"
#include "heldkeys.h"

#include <QAccessible>
#include <QApplication>
#include <QIcon>
#include <QPixmap>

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

} // namespace

void setUpApplication()
{
    // Before any widget: Qt keeps the first interface it makes for a widget, and makes one as
    // soon as a screen reader may hear of the widget, as of its title being set.
    QAccessible::installFactory(accessibleInterface);
    tellOfFocusOnJoining();
    QApplication::setApplicationName(QStringLiteral("Pobbin"));
    QApplication::setApplicationVersion(QStringLiteral(POBBIN_VERSION));
    // Lets the desktop match the window to the installed entry and its icon.
    QApplication::setDesktopFileName(QStringLiteral(POBBIN_APP_ID));
    QApplication::setWindowIcon(programIcon());
    repeatHeldKeysByPresses();
}
