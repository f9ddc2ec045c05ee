// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#pragma once

#include <QWidget>

class LetterLabel;
class QPushButton;

// The complaint letter that the main window shows once its replies are used up.
class Form2 : public QWidget
{
    Q_OBJECT

public:
    explicit Form2(QWidget *parent = nullptr);

    // Shows the letter without blocking the main window and brings it to the front.
    void showLetter();

private:
    void Command1_Click();

    LetterLabel *Label1;
    LetterLabel *Label2;
    QPushButton *Command1;
};
