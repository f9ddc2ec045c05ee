// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#pragma once

#include <QFont>
#include <QLabel>
#include <QList>
#include <QSize>

// The letter's texts mark line ends with long runs of spaces instead of line breaks. This gives
// the text as the letter reads: each run of at least 41 spaces becomes a line break, and a run
// that would fill a whole line of the letter becomes a blank line.
QString letterAsRead(QStringView text);

// A label that keeps the letter's text as it is given but shows it as the letter reads,
// wrapped at word boundaries within its width and cut off at its bottom edge.
class LetterLabel : public QLabel
{
    Q_OBJECT

public:
    explicit LetterLabel(const QString &text, QWidget *parent = nullptr);

    QString textAsRead() const { return letterAsRead(text()); }

protected:
    void paintEvent(QPaintEvent *event) override;
};

struct LetterBox
{
    QString text;
    QSize size;
};

// "MS Sans Serif" at 9.75 pt where it is installed; elsewhere a sans serif of the same space
// width, made smaller only if that is what it takes for every text to fit its box.
QFont letterFont(const QList<LetterBox> &boxes);

// Whether the text, wrapped at word boundaries within the box's width, fits its height.
bool fitsLetterBox(const QFontMetrics &metrics, const LetterBox &box);
