// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

// The toolkit's own floor: an empty top-level widget at the main window's geometry. It draws no
// control, so it loads no widget style.
#include "expected_geometry.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setGeometry(designedRect("Form1"));
    window.show();
    return QApplication::exec();
}
