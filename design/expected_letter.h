// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#pragma once

// The letter's texts as designed (design/letter.txt), as Qt's strings: the one copy that the tests
// hold the program's letter against, kept apart from the program's own.

#include "designed_letter.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <string_view>

// The design's words are plain ASCII.
inline QString fromDesign(std::string_view words)
{
    return QString::fromLatin1(words.data(), qsizetype(words.size()));
}

// A run of spaces as a piece of a label's text: its length, so that a piece that differs says by
// how much.
inline QString runPiece(qsizetype spaces)
{
    return QStringLiteral("(%1 spaces)").arg(spaces);
}

// A text in the pieces the letter is designed in: its words, and its runs of two spaces or more.
inline QStringList letterPieces(const QString &text)
{
    static const QRegularExpression run(QStringLiteral("  +"));
    QStringList pieces;
    qsizetype from = 0;
    for (const QRegularExpressionMatch &match : run.globalMatch(text)) {
        if (match.capturedStart() > from)
            pieces << text.mid(from, match.capturedStart() - from);
        pieces << runPiece(match.capturedLength());
        from = match.capturedEnd();
    }
    if (from < text.size())
        pieces << text.mid(from);
    return pieces;
}

// A label's text as designed, in those pieces: "Form2.Label1". A label the letter lacks is an
// error.
inline QStringList designedPieces(std::string_view label)
{
    QStringList pieces;
    for (const DesignedPiece &piece : designedLetter) {
        if (piece.label == label)
            pieces << (piece.words.empty() ? runPiece(piece.spaces) : fromDesign(piece.words));
    }
    if (pieces.isEmpty())
        throw std::out_of_range("design/letter.txt has no such label");
    return pieces;
}

// A label's text as the letter reads, line by line: where a run of spaces ends a line, a line
// break, or two where a blank line follows.
inline QString designedReading(std::string_view label)
{
    QString reading;
    for (const DesignedPiece &piece : designedLetter) {
        if (piece.label != label)
            continue;
        if (!piece.words.empty())
            reading += fromDesign(piece.words);
        else if (piece.lineBreaks > 0)
            reading += QString(piece.lineBreaks, u'\n');
        else
            reading += QString(piece.spaces, u' ');
    }
    if (reading.isEmpty())
        throw std::out_of_range("design/letter.txt has no such label");
    return reading;
}
