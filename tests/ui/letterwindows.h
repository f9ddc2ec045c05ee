// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#pragma once

#include "form2.h"

#include <QApplication>
#include <QList>

// The letter windows in being, shown or hidden: there should never be more than one.
inline QList<Form2 *> letterWindows()
{
    QList<Form2 *> letters;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *letter = qobject_cast<Form2 *>(window))
            letters << letter;
    }
    return letters;
}
