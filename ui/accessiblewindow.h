// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// Qt shows assistive tools a top-level plain QWidget as a "filler", a part of some window, so a
// screen reader would find no window around the controls. Installed with
// QAccessible::installFactory, this exposes Form1 and Form2 as the windows they are.
QAccessibleInterface *accessibleWindow(const QString &className, QObject *object);
