// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#include "form1.h"

#include "announcer.h"
#include "form2.h"
#include "returnkey.h"
#include "twips.h"

#include <QLineEdit>
#include <QPushButton>

Form1::Form1(QWidget *parent)
    // Windows gives a window of this hint no sizing border and no maximise box. Given later than
    // the window's geometry, it would have Windows place the window off its designed place.
    : QWidget(parent, Qt::MSWindowsFixedSizeDialogHint)
    , Command1(new QPushButton(QStringLiteral("Pobbin"), this))
    , Text1(new QLineEdit(this))
    , announcer(new Announcer(this))
{
    setObjectName(QStringLiteral("Form1"));
    setGeometry(rectFromTwips(2535, 3735, 4095, 495));
    // The controls fill the window exactly as it was designed; a larger window would only be empty.
    setFixedSize(size());
    // The title bar shows no text. An empty title will not do: Qt fills it with the program's
    // name, and window managers with a name of their own; a single space shows as nothing.
    setWindowTitle(QStringLiteral(" "));
    // A screen reader names the window all the same.
    setAccessibleName(QStringLiteral("Pobbin"));

    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(rectFromTwips(0, 0, 1215, 495));
    pressOnReturn(Command1);
    Text1->setObjectName(QStringLiteral("Text1"));
    // No label stands beside the field to name it.
    Text1->setAccessibleName(QStringLiteral("Reply"));
    Text1->setGeometry(rectFromTwips(1200, 0, 2895, 495));
    // The two overlap by a pixel; the button's edge stays whole.
    Command1->raise();

    setTabOrder(Command1, Text1);
    Command1->setFocus();
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);

    replies.Restart();
}

Form1::~Form1() = default;

void Form1::Command1_Click()
{
    Text1->clear();
    const PressOutcome outcome = replies.Press();
    if (!outcome.ReplyText.empty()) {
        Text1->setText(QString::fromLatin1(outcome.ReplyText));
        announcer->announce(Text1->text());
    }
    if (outcome.ShowLetter)
        showLetter();
}

void Form1::showLetter()
{
    if (!letter)
        letter = std::make_unique<Form2>();
    letter->showLetter();
}
