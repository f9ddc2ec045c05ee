// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#include "announcer.h"

Announcer::Announcer(QWidget *parent)
    : QWidget(parent)
    , notice(new Announcement(this))
{
    // Neither takes any room on the screen.
    setGeometry(0, 0, 0, 0);
    notice->setGeometry(0, 0, 0, 0);
    notice->hide();
}

void Announcer::announce(const QString &text)
{
    // Assistive tools hear of a notification when it is shown, so it is shown anew each time.
    notice->hide();
    notice->setAccessibleName(text);
    notice->show();
}
