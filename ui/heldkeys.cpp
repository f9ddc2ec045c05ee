// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#include "heldkeys.h"

#include <QGuiApplication>

// Qt speaks X11 only where it was built to, and libX11 is there only where the build found it.
#if QT_CONFIG(xcb) && defined(POBBIN_XKBLIB)
#include <QKeyEvent>
#define POBBIN_REPEAT_BY_PRESSES
#endif

#ifdef POBBIN_REPEAT_BY_PRESSES
namespace {

// Hands on each key that Qt took for a repeat as the key it is.
class NoRepeats : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (!key->isAutoRepeat())
            return false;
        QKeyEvent own(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                      key->nativeVirtualKey(), key->nativeModifiers(), key->text(), false,
                      key->count(), key->device());
        own.setTimestamp(key->timestamp());
        QCoreApplication::sendEvent(watched, &own);
        key->setAccepted(own.isAccepted());
        return true;
    }
};

} // namespace

// After Qt's events, whose names (KeyPress, KeyRelease) its macros would take.
#include <X11/XKBlib.h>
#endif

void repeatHeldKeysByPresses()
{
#ifdef POBBIN_REPEAT_BY_PRESSES
    // The server answers whether it now repeats by presses alone.
    const auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && XkbSetDetectableAutoRepeat(x11->display(), True, nullptr))
        qApp->installEventFilter(new NoRepeats(qApp));
#endif
}
