// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#pragma once

class QAbstractButton;

// Has Return and keypad Enter press the button just as Space does: down with the key, clicked
// as it comes up, once a key press. Qt's buttons take Return only as a dialog's default button,
// which styles draw apart from the others; these keep the look they have.
void pressOnReturn(QAbstractButton *button);
