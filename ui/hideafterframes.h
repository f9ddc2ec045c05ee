// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>

class QTimer;
class QWidget;

// Qt's Wayland plugin before 6.4.3 frees a window's pending frame callback as it hides the window,
// without the lock that its event thread takes to free the same callback once the compositor
// answers. When the two meet, wayland-client aborts Pobbin ("wl_proxy_unref: Assertion
// 'proxy->refcount > 0' failed"), now and then as the letter is put away. Qt 6.4.3 takes the lock
// (qtwayland commit 551a788f); Debian 12 ships 6.4.2. Where the plugin still has the race, the
// window is hidden only once the compositor has answered its last frame and before it draws
// another, so that no callback is pending. This can go once Pobbin needs Qt 6.4.3.
class HideAfterFrames : public QObject
{
public:
    // Whether hiding a window races its frame callback here: on Wayland, under a Qt before 6.4.3.
    static bool hideRacesFrameCallback();

    // Hides the window at once unless told to wait for its frames, as it does where hiding races.
    explicit HideAfterFrames(QWidget *window, bool waitForFrames = hideRacesFrameCallback());

    // Hides the window: at once, or once the compositor has answered its frames.
    void hide();
    // Keeps the window up when a hide is waiting, as a show in the meantime asks.
    void cancel();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void hideNow();

    QWidget *window;
    const bool waitForFrames;
    QTimer *fallback; // running while a hide waits for update requests
    int updatesToHide = 0;
};
