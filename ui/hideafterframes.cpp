// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#include "hideafterframes.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QVersionNumber>
#include <QWidget>
#include <QWindow>

#include <chrono>

namespace {

// A compositor answers a frame within a refresh or two; one that does not, as a busy one may,
// still has the window go soon.
constexpr std::chrono::milliseconds longestFrameWait {250};

} // namespace

bool HideAfterFrames::hideRacesFrameCallback()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    static const bool races = QGuiApplication::platformName().startsWith(QLatin1String("wayland"))
        && QVersionNumber::fromString(QLatin1String(qVersion())) < QVersionNumber(6, 4, 3);
    return races;
#else
    return false;
#endif
}

HideAfterFrames::HideAfterFrames(QWidget *window, bool waitForFrames)
    : QObject(window)
    , window(window)
    , waitForFrames(waitForFrames)
    , fallback(new QTimer(this))
{
    fallback->setSingleShot(true);
    fallback->setInterval(longestFrameWait);
    connect(fallback, &QTimer::timeout, this, &HideAfterFrames::hideNow);
}

void HideAfterFrames::hide()
{
    if (fallback->isActive())
        return;
    QWindow *handle = window->windowHandle();
    if (!handle || !window->isVisible() || !waitForFrames) {
        window->hide();
        return;
    }
    // From now on the window draws nothing, and so asks for no frame. Qt delivers an update
    // request once the compositor has answered the frame pending, or soon when none is. The
    // first may still answer a frame that was done before the window last drew itself (OK
    // released, say); the second comes once that last frame is answered too.
    window->setUpdatesEnabled(false);
    handle->installEventFilter(this);
    updatesToHide = 2;
    handle->requestUpdate();
    fallback->start();
}

void HideAfterFrames::cancel()
{
    if (!fallback->isActive())
        return;
    fallback->stop();
    window->setUpdatesEnabled(true);
}

bool HideAfterFrames::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::UpdateRequest && watched == window->windowHandle()
        && fallback->isActive()) {
        if (--updatesToHide > 0)
            window->windowHandle()->requestUpdate();
        else
            hideNow();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void HideAfterFrames::hideNow()
{
    fallback->stop();
    window->hide();
    window->setUpdatesEnabled(true);
}
