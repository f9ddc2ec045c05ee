// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#include "accessibility.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QHash>
#include <QTimer>
#include <QWidget>

namespace {

class FocusTeller : public QAccessible::ActivationObserver
{
public:
    void accessibilityActiveChanged(bool active) override
    {
        // Qt makes its bridge to the bus only after telling of the change, so the focus is told
        // of on the event loop's next turn. No window is active yet where Pobbin joins in time,
        // and then the window manager's making it so is heard as usual.
        if (active)
            QTimer::singleShot(0, qApp, [] {
                QWidget *window = QApplication::activeWindow();
                QWidget *focus = QApplication::focusWidget();
                if (!window || !focus)
                    return;
                // As Qt tells of a window made active, and then of the control with the focus.
                QAccessible::State activated;
                activated.active = true;
                QAccessibleStateChangeEvent activation(window, activated);
                QAccessible::updateAccessibility(&activation);
                QAccessibleEvent focused(focus, QAccessible::Focus);
                QAccessible::updateAccessibility(&focused);
            });
    }
};

} // namespace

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

void tellOfFocusOnJoining()
{
    static FocusTeller teller;
    QAccessible::installActivationObserver(&teller);
}
