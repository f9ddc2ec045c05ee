// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// Gives Pobbin's own widgets the roles that assistive tools know them by. Qt shows them a
// top-level plain QWidget as a "filler", a part of some window, so a screen reader would find no
// window around the controls; and the letter is a dialog, which a screen reader reads out whole
// as it comes up. Installed with QAccessible::installFactory before any widget is made.
QAccessibleInterface *accessibleInterface(const QString &className, QObject *object);

// Tells a screen reader of the window and control that have the keyboard as Pobbin joins its bus,
// should Pobbin join only once its window is active. Qt joins as the session's answer to where
// the bus lies comes back, and on a busy desktop that can be after the window manager has made
// the window active: the screen reader never heard of that, and would say nothing of Pobbin
// until the next key. Installed once, before any window shows.
void tellOfFocusOnJoining();
