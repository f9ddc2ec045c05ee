// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QtGlobal>

// The offscreen platform cannot raise a window and says so at every letter press. While this
// lives, that goes unsaid; all else Qt says goes on to the handler that was there before.
class QuietAboutRaise
{
public:
    QuietAboutRaise() { next = qInstallMessageHandler(&pass); }
    ~QuietAboutRaise() { qInstallMessageHandler(next); }
    QuietAboutRaise(const QuietAboutRaise &) = delete;
    QuietAboutRaise &operator=(const QuietAboutRaise &) = delete;

private:
    static void pass(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (message != QLatin1String("This plugin does not support raise()"))
            next(type, context, message);
    }

    static inline QtMessageHandler next = nullptr;
};
