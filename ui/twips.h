// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#pragma once

#include <QRect>

// The windows are laid out in twips, 1440 to the inch; at 96 dots per inch that is 15 twips to
// a device-independent pixel. Qt's high-DPI scaling takes it from there to the screen.
constexpr int pixelsFromTwips(int twips)
{
    return twips / 15;
}

constexpr QRect rectFromTwips(int left, int top, int width, int height)
{
    return QRect(pixelsFromTwips(left), pixelsFromTwips(top), pixelsFromTwips(width),
                 pixelsFromTwips(height));
}
