// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#include "announcer.h"

#include <QAccessible>
#include <QLabel>

Announcer::Announcer(QWidget *parent)
    : QWidget(parent)
    , notice(new Announcement(this))
    , message(new QLabel(notice))
{
    // None of them takes any room on the screen.
    setGeometry(0, 0, 0, 0);
    notice->setGeometry(0, 0, 0, 0);
    message->setGeometry(0, 0, 0, 0);
    // A reply is shown as it is written, never read as markup.
    message->setTextFormat(Qt::PlainText);
    notice->hide();
}

void Announcer::announce(const QString &text)
{
#ifdef Q_OS_WIN
    QAccessibleAnnouncementEvent announcement(this, text);
    QAccessible::updateAccessibility(&announcement);
#else
    // Assistive tools hear of a notification when it is shown, so it is shown anew each time.
    notice->hide();
    message->setText(text);
    notice->show();
#endif
}
