// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#include "returnkey.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>

namespace {

// Replaces each Return or Enter press and release bound for the button with a Space event of the
// same type, leaving the pressing to the button's own key handling.
class ReturnAsSpace : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // Auto-repeat is carried over, so a held Return still counts as one press.
        QKeyEvent space(key->type(), Qt::Key_Space, key->modifiers() & ~Qt::KeypadModifier,
                        QStringLiteral(" "), key->isAutoRepeat());
        // This re-enters the filter, which lets Space through.
        QCoreApplication::sendEvent(watched, &space);
        return true;
    }
};

} // namespace

void pressOnReturn(QAbstractButton *button)
{
    // The button, as parent, deletes the filter.
    button->installEventFilter(new ReturnAsSpace(button));
}
