// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#include "accessiblewindow.h"

#include <QAccessibleWidget>
#include <QWidget>

// Claims two classes by name; null for any other leaves Qt to ask its remaining factories.
QAccessibleInterface *accessibleWindow(const QString &className, QObject *object)
{
    if (className != QLatin1String("Form1") && className != QLatin1String("Form2"))
        return nullptr;
    // The cast rests on the name check: both classes are widgets.
    return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
}
