// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#include "form1.h"
#include "form2.h"

#include <QApplication>
#include <QImage>
#include <QMap>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <algorithm>
#include <cstdlib>

namespace {

// Stands in for a desktop's dark scheme. Qt works out the remaining roles from the button and
// window colours given to the constructor, and the roles the test reads as text or field
// background are then set outright. Setting a role without naming a colour group sets it for
// active, inactive and disabled alike, so the result does not hang on which window is active.
QPalette darkPalette()
{
    QPalette dark(QColor(0x3c, 0x3c, 0x3c), QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    return dark;
}

// Tallies every pixel and takes the largest count, which is the background as long as the text
// covers less of the control than what lies behind it. The image must have at least one pixel,
// since the result of the search is dereferenced.
QRgb mostCommonColour(const QImage &image)
{
    QMap<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    }
    return std::max_element(counts.keyValueBegin(), counts.keyValueEnd(),
                            [](auto a, auto b) { return a.second < b.second; })
        ->first;
}

// How far the pixel nearest in lightness to the text colour is from it, in lightness.
int textColourMiss(const QImage &image, const QColor &text)
{
    // The widest gap there can be, as lightness runs from 0 to 255; each pixel can only lower it.
    int miss = 255;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            miss = std::min(miss,
                            std::abs(QColor(image.pixel(x, y)).lightness() - text.lightness()));
    }
    return miss;
}

} // namespace

// Pobbin sets no colours of its own: whatever palette the desktop gives, light or dark, every
// text is drawn in the palette's text colour on the palette's background.
class TestPalette : public QObject
{
    Q_OBJECT

private slots:
    void followsThePalette_data();
    void followsThePalette();
};

void TestPalette::followsThePalette_data()
{
    QTest::addColumn<QPalette>("palette");
    // Chooses the window as well as the control, since both windows have a Command1.
    QTest::addColumn<bool>("letter");
    QTest::addColumn<QString>("name");
    // NoRole here leaves the background unchecked.
    QTest::addColumn<QPalette::ColorRole>("background");
    QTest::addColumn<QPalette::ColorRole>("text");

    // Taken from the style, not the application, whose palette may itself be dark.
    const QPalette light = QApplication::style()->standardPalette();
    // The first pair spells out its type because the braced second one cannot supply it.
    for (const auto &[scheme, palette] : {std::pair {"light", light}, {"dark", darkPalette()}}) {
        // The button's face is shaded by the style, so only its caption is checked.
        QTest::addRow("%s reply field", scheme)
            << palette << false << "Text1" << QPalette::Base << QPalette::Text;
        QTest::addRow("%s main button", scheme)
            << palette << false << "Command1" << QPalette::NoRole << QPalette::ButtonText;
        QTest::addRow("%s warning", scheme)
            << palette << true << "Label1" << QPalette::Window << QPalette::WindowText;
        QTest::addRow("%s enclosure", scheme)
            << palette << true << "Label2" << QPalette::Window << QPalette::WindowText;
        QTest::addRow("%s OK", scheme)
            << palette << true << "Command1" << QPalette::NoRole << QPalette::ButtonText;
    }
}

void TestPalette::followsThePalette()
{
    QFETCH(QPalette, palette);
    QFETCH(bool, letter);
    QFETCH(QString, name);
    QFETCH(QPalette::ColorRole, background);
    QFETCH(QPalette::ColorRole, text);

    // Set before the forms are made, so that they are built under it. It holds for the whole
    // application, and each row sets its own.
    QApplication::setPalette(palette);
    Form1 form1;
    Form2 form2;
    QWidget *window = letter ? static_cast<QWidget *>(&form2) : &form1;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The reply field opens empty, so one press gives it text to look for.
    if (!letter)
        form1.findChild<QPushButton *>("Command1")->click();

    auto *control = window->findChild<QWidget *>(name);
    QVERIFY(control);
    const QImage image = control->grab().toImage();
    if (background != QPalette::NoRole)
        QCOMPARE(QColor(mostCommonColour(image)), palette.color(background));
    // Smoothed glyph edges may fall short of the full colour, hence the allowance. In the dark
    // scheme the text's lightness is 238 and the field's 30: a field without text would miss by
    // 208 and fail.
    QVERIFY2(textColourMiss(image, palette.color(text)) < 24,
             "no text in the palette's text colour");
}

QTEST_MAIN(TestPalette)
#include "tst_palette.moc"
