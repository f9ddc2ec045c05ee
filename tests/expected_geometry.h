// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#pragma once

// Where the windows and their controls lie as designed, read from tests/geometry.txt: the one
// table every test holds the program against, kept apart from the program's own twips.

#include <QFile>
#include <QHash>
#include <QRect>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <string>

// A window's client area on the screen, or a control's place in its window: "Form1",
// "Form1.Command1". A name the table lacks, or a table that cannot be read, is an error.
inline QRect designedRect(const QString &name)
{
    static const QHash<QString, QRect> table = [] {
        QFile file(QStringLiteral(POBBIN_DESIGNED_GEOMETRY));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            throw std::runtime_error("cannot read " POBBIN_DESIGNED_GEOMETRY);
        QHash<QString, QRect> rects;
        for (int number = 1; !file.atEnd(); ++number) {
            const QString line = QString::fromUtf8(file.readLine()).simplified();
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            // A line misread would hold the program against the wrong design, or against none.
            const QStringList fields = line.split(u' ');
            int values[4] = {};
            bool ok = fields.size() == 5 && !rects.contains(fields[0]);
            for (int i = 0; ok && i < 4; ++i)
                values[i] = fields[i + 1].toInt(&ok);
            if (!ok)
                throw std::runtime_error(POBBIN_DESIGNED_GEOMETRY ":" + std::to_string(number)
                                         + ": expected a new name and four numbers: "
                                         + line.toStdString());
            rects.insert(fields[0], QRect(values[0], values[1], values[2], values[3]));
        }
        return rects;
    }();
    const auto found = table.constFind(name);
    if (found == table.constEnd())
        throw std::runtime_error("no " + name.toStdString() + " in " POBBIN_DESIGNED_GEOMETRY);
    return *found;
}
