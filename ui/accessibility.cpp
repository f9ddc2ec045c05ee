// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#include "accessibility.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QWidget>

QAccessibleInterface *accessibleInterface(const QString &className, QObject *object)
{
    static const QHash<QString, QAccessible::Role> roles = {
        {QStringLiteral("Form1"), QAccessible::Window},
        {QStringLiteral("Form2"), QAccessible::Dialog},
        {QStringLiteral("Announcer"), QAccessible::StatusBar},
        {QStringLiteral("Announcement"), QAccessible::Notification},
    };
    const auto role = roles.constFind(className);
    if (role == roles.constEnd() || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget *>(object), *role);
}
