// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#include "form1.h"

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

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pobbin"));
    QApplication::setApplicationVersion(QStringLiteral(POBBIN_VERSION));
    // Lets the desktop match the window to the installed entry and its icon.
    QApplication::setDesktopFileName(QStringLiteral(POBBIN_APP_ID));
    QApplication::setWindowIcon(programIcon());

    Form1 window;
    window.show();
    return QApplication::exec();
}
