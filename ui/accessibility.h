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
