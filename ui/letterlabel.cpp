// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#include "letterlabel.h"

#include <QFontDatabase>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace {

constexpr qsizetype newLineRun = 41;
// Qt's word wrap never breaks inside a run of spaces: the run hangs at the end of its line. In the
// letter's own font a space is 3 px wide, so a run this long fills a 433 px line by itself.
constexpr qsizetype blankLineRun = 144;

constexpr int textFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

} // namespace

QString letterAsRead(QStringView text)
{
    QString lines;
    lines.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] != QLatin1Char(' ')) {
            lines += text[i++];
            continue;
        }
        const auto runEnd = std::find_if(text.begin() + i, text.end(),
                                         [](QChar c) { return c != QLatin1Char(' '); });
        const qsizetype run = (runEnd - text.begin()) - i;
        if (run >= blankLineRun)
            lines += QStringLiteral("\n\n");
        else if (run >= newLineRun)
            lines += QLatin1Char('\n');
        else
            lines += text.sliced(i, run);
        i += run;
    }
    return lines;
}

LetterLabel::LetterLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(true);
    // A screen reader reads the letter as it is laid out, not its runs of spaces one by one.
    setAccessibleName(textAsRead());
}

void LetterLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), textFlags, palette(), isEnabled(), textAsRead(),
                          foregroundRole());
}

bool fitsLetterBox(const QFontMetrics &metrics, const LetterBox &box)
{
    const QRect bounds(QPoint(0, 0), box.size);
    return metrics.boundingRect(bounds, textFlags, box.text).height() <= box.size.height();
}

QFont letterFont(const QList<LetterBox> &boxes)
{
    // Asking for a family that is not installed sends Qt through the font fallbacks, which is
    // slow; look each one up in the installed families instead.
    const QStringList installed = QFontDatabase::families();
    const auto fits = [&boxes](const QFont &font) {
        const QFontMetrics metrics(font);
        return std::all_of(boxes.begin(), boxes.end(),
                           [&](const LetterBox &box) { return fitsLetterBox(metrics, box); });
    };
    // The letter's own font comes at one size only. A font of its name whose letters are wider
    // (wine has one) gives way to the sans serif.
    if (installed.contains(QStringLiteral("MS Sans Serif"))) {
        QFont own(QStringLiteral("MS Sans Serif"));
        own.setPointSizeF(9.75);
        if (fits(own))
            return own;
    }

    QFont font = installed.contains(QStringLiteral("FreeSans")) ? QFont(QStringLiteral("FreeSans"))
                                                                : QFont();
    // From 9.75 pt down in quarter points, to no smaller than 6 pt.
    for (int quarterPoints = 39; quarterPoints >= 24; --quarterPoints) {
        font.setPointSizeF(quarterPoints / 4.0);
        if (fits(font))
            break;
    }
    return font;
}
