// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#pragma once

#include <QWidget>

class Announcement;
class QLabel;

// Tells a screen reader what the main window's field has just been given. The field does not hold
// the focus, and a screen reader speaks no change in a field without it; it does speak a
// notification as it comes up, with no role named when the notification lies in a status bar. So
// this is a status bar with nothing to see, whose one notification comes up again for each text.
// Qt 6.8's announcement event would reach Orca 48's speech and braille too, but not the history
// of notifications that Orca reads back on request, and Orca 43 does not hear it at all; so on
// Linux it is a notification on every Qt. Windows' screen readers hear of no widget shown; there
// the text goes as the announcement, which Qt turns into UI Automation's notification.
class Announcer : public QWidget
{
    Q_OBJECT

public:
    explicit Announcer(QWidget *parent);

    void announce(const QString &text);

private:
    Announcement *notice;
    // The text is a label in the notification, which has no name of its own: a screen reader
    // shows a notification in braille by the labels it holds, and leaves out any label that only
    // repeats the notification's name. Speech reads the name, then those labels, so the text is
    // still spoken once.
    QLabel *message;
};

class Announcement : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
};
