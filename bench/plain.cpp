// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

// The floor Pobbin's start-up is held against: its main window written as plainly as Qt allows,
// a top-level widget holding a push button and a line edit at the same geometry, nothing else.
#include "expected_geometry.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setGeometry(designedRect("Form1"));
    QPushButton button(QStringLiteral("Pobbin"), &window);
    button.setGeometry(designedRect("Form1.Command1"));
    QLineEdit field(&window);
    field.setGeometry(designedRect("Form1.Text1"));
    window.show();
    return QApplication::exec();
}
