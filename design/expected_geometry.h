// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#pragma once

// Where the windows and their controls lie as designed (design/geometry.txt), as Qt's rectangles:
// the one table that the tests and the benchmarks hold the program against, kept apart from the
// program's own twips.

#include "designed_geometry.h"

#include <QRect>

#include <string_view>

// A window's client area on the screen, or a control's place in its window: "Form1",
// "Form1.Command1". A name the table lacks is an error.
inline QRect designedRect(std::string_view name)
{
    const DesignedRect rect = designed(name);
    return {rect.left, rect.top, rect.width, rect.height};
}
