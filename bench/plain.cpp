// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

// The floor Pobbin's start-up is held against: its main window written as plainly as Qt allows,
// a top-level widget holding a push button and a line edit at the same geometry, nothing else.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    // Each a left, top, width and height as designed, filled in by bench/CMakeLists.txt.
    window.setGeometry(POBBIN_FORM1_RECT);
    QPushButton button(QStringLiteral("Pobbin"), &window);
    button.setGeometry(POBBIN_FORM1_COMMAND1_RECT);
    QLineEdit field(&window);
    field.setGeometry(POBBIN_FORM1_TEXT1_RECT);
    window.show();
    return QApplication::exec();
}
