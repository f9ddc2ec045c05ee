// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#pragma once

#include "replysequence.h"

#include <QWidget>

#include <memory>

class Announcer;
class Form2;
class QLineEdit;
class QPushButton;

// The main window: the button that is pressed, and the field that answers.
class Form1 : public QWidget
{
    Q_OBJECT

public:
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

private:
    void Command1_Click();
    void showLetter();

    QPushButton *Command1;
    QLineEdit *Text1;
    Announcer *announcer;
    ReplySequence replies;
    std::unique_ptr<Form2> letter; // made at the first letter press
};
