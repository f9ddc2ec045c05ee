// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#include "accessibility.h"
#include "expected_geometry.h"
#include "expected_letter.h"
#include "form2.h"
#include "letterlabel.h"

#include <QAccessible>
#include <QFontInfo>
#include <QMoveEvent>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace {

class ShowCount : public QObject
{
public:
    int shows = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        shows += event->type() == QEvent::Show;
        return false;
    }
};

} // namespace

class TestForm2 : public QObject
{
    Q_OBJECT

private slots:
    // As the program does, before any widget is made.
    void initTestCase() { QAccessible::installFactory(accessibleInterface); }
    void init();
    void cleanup();

    void geometry_data();
    void geometry();
    void texts_data();
    void texts();
    void readsAsLetter_data();
    void readsAsLetter();
    void everyWordFits();
    void exposedToScreenReaders_data();
    void exposedToScreenReaders();
    void putAwayAndShownAgain_data();
    void putAwayAndShownAgain();
    void comesBackWhenMinimised();
    void staysUpWhenShownAgain();
    void keepsItsSize();

private:
    Form2 *form = nullptr;
};

void TestForm2::init()
{
    form = new Form2;
    form->showLetter();
    QVERIFY(QTest::qWaitForWindowExposed(form));
}

void TestForm2::cleanup()
{
    delete form;
}

void TestForm2::geometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    QTest::newRow("Label1") << "Label1" << designedRect("Form2.Label1");
    QTest::newRow("Label2") << "Label2" << designedRect("Form2.Label2");
    QTest::newRow("OK") << "Command1" << designedRect("Form2.Command1");
}

void TestForm2::geometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, rect);

    QCOMPARE(form->windowTitle(), QStringLiteral("Complaint Letter"));
    QCOMPARE(form->geometry(), designedRect("Form2"));
    auto *control = form->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), rect);

    // Where the button and Label2 overlap, the button lies on top.
    const QObjectList &stack = form->children();
    QVERIFY(stack.indexOf(form->findChild<QWidget *>("Command1"))
            > stack.indexOf(form->findChild<QWidget *>("Label2")));
}

void TestForm2::texts_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("warning") << "Label1";
    QTest::newRow("enclosure") << "Label2";
}

// Each label's text is the letter's as designed, word for word and space for space.
void TestForm2::texts()
{
    QFETCH(QString, name);

    auto *label = form->findChild<QLabel *>(name);
    QVERIFY(label);
    const QString text = label->text();
    // Piece by piece, so that a failure shows the first piece that differs.
    const QStringList pieces = letterPieces(text);
    const QStringList designed = designedPieces("Form2." + name.toStdString());
    for (qsizetype i = 0; i < qMin(pieces.size(), designed.size()); ++i)
        QCOMPARE(pieces[i], designed[i]);
    QCOMPARE(pieces.size(), designed.size());
    QVERIFY(!text.contains(QLatin1Char('\n')));
    // Rich text would collapse the runs of spaces.
    QCOMPARE(label->textFormat(), Qt::PlainText);
}

void TestForm2::readsAsLetter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("asRead");

    // a and b with a run of spaces between them.
    const auto run = [](int spaces) { return "a" + QString(spaces, u' ') + "b"; };
    QTest::newRow("single spaces stay") << "a b c"
                                        << "a b c";
    QTest::newRow("two spaces stay") << "end.  Next"
                                     << "end.  Next";
    QTest::newRow("40 spaces stay") << run(40) << run(40);
    QTest::newRow("41 spaces end the line") << run(41) << "a\nb";
    QTest::newRow("143 spaces end the line") << run(143) << "a\nb";
    QTest::newRow("144 spaces leave a blank line") << run(144) << "a\n\nb";
    QTest::newRow("several runs") << QString(50, u' ') + run(200) << "\na\n\nb";

    // The letter reads with its lines where the design ends them.
    QTest::newRow("warning") << Form2().findChild<QLabel *>("Label1")->text()
                             << designedReading("Form2.Label1");
    QTest::newRow("enclosure") << Form2().findChild<QLabel *>("Label2")->text()
                               << designedReading("Form2.Label2");
}

void TestForm2::readsAsLetter()
{
    QFETCH(QString, text);
    QFETCH(QString, asRead);
    QCOMPARE(letterAsRead(text), asRead);
}

void TestForm2::everyWordFits()
{
    auto *label1 = form->findChild<LetterLabel *>("Label1");
    auto *label2 = form->findChild<LetterLabel *>("Label2");
    auto *ok = form->findChild<QPushButton *>("Command1");
    QVERIFY(label1 && label2 && ok);

    const QFontInfo resolved(label1->font());
    qInfo("letter font: %s, %d px", qPrintable(resolved.family()), resolved.pixelSize());
    // Under a font setup without the letter's own fonts, the run names the family the letter
    // must fall back to, so that it cannot pass in one of its own fonts by mistake.
    if (const QString family = qEnvironmentVariable("POBBIN_EXPECTED_LETTER_FAMILY");
        !family.isEmpty())
        QCOMPARE(resolved.family(), family);
    QCOMPARE(label2->font(), label1->font());

    QVERIFY(fitsLetterBox(label1->fontMetrics(), {label1->textAsRead(), label1->size()}));
    // What runs on under the button is hidden by it.
    const QSize aboveOk(label2->width(), ok->y() - label2->y());
    QVERIFY(fitsLetterBox(label2->fontMetrics(), {label2->textAsRead(), aboveOk}));
}

void TestForm2::exposedToScreenReaders_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("start");
    // A dialog, which a screen reader reads out whole as it comes up.
    QTest::newRow("window") << "Form2" << QAccessible::Dialog << "Complaint Letter";
    QTest::newRow("Label1") << "Label1" << QAccessible::StaticText
                            << designedReading("Form2.Label1");
    QTest::newRow("Label2") << "Label2" << QAccessible::StaticText
                            << designedReading("Form2.Label2");
    QTest::newRow("OK") << "Command1" << QAccessible::Button << "OK";
}

void TestForm2::exposedToScreenReaders()
{
    QFETCH(QString, name);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, start);

    QObject *control = form->objectName() == name ? form : form->findChild<QWidget *>(name);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), role);
    // The labels are read as the letter reads, not with their runs of spaces.
    const QString accessibleName = accessible->text(QAccessible::Name);
    QVERIFY2(accessibleName.startsWith(start), qPrintable(accessibleName));
    if (auto *label = qobject_cast<LetterLabel *>(control))
        QCOMPARE(accessibleName, label->textAsRead());
    if (role == QAccessible::Button)
        QVERIFY(accessible->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
}

void TestForm2::putAwayAndShownAgain_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("OK clicked") << Qt::Key_unknown << Qt::KeyboardModifiers();
    QTest::newRow("Space") << Qt::Key_Space << Qt::KeyboardModifiers();
    QTest::newRow("Return") << Qt::Key_Return << Qt::KeyboardModifiers();
    QTest::newRow("keypad Enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
    QTest::newRow("Escape") << Qt::Key_Escape << Qt::KeyboardModifiers();
}

void TestForm2::putAwayAndShownAgain()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    auto *ok = form->findChild<QPushButton *>("Command1");
    QVERIFY(ok);
    QTRY_COMPARE(QApplication::focusWidget(), ok);
    // Drawn as it always was, not as a dialog's default button.
    QVERIFY(!ok->isDefault());
    const WId window = form->winId();

    // First where it was designed to stand, then where a person moved it.
    const QRect designed = designedRect("Form2");
    const QRect moved(QPoint(400, 300), designed.size());
    for (const QRect &place : {designed, moved}) {
        if (place != form->geometry()) {
            form->windowHandle()->setGeometry(place);
            QTRY_COMPARE(form->geometry(), place);
        }
        if (key == Qt::Key_unknown)
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            QTest::keyClick(ok, key, modifiers);
        QVERIFY(!form->isVisible());
        // Some window managers give the hidden window back a title bar higher than it stood, and
        // the window system tells Qt so, as it tells of any move.
        const QRect higher = place.translated(0, -37);
        form->windowHandle()->setGeometry(higher);
        QMoveEvent movedHigher(higher.topLeft(), place.topLeft());
        QCoreApplication::sendEvent(form->windowHandle(), &movedHigher);
        QCOMPARE(form->geometry(), higher);

        // Hidden, not gone: the very same window comes back, unchanged and where it stood, with
        // the focus on OK.
        form->showLetter();
        QVERIFY(form->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QCOMPARE(form->winId(), window);
        QCOMPARE(form->focusWidget(), ok);
        QCOMPARE(form->geometry(), place);
    }
}

void TestForm2::comesBackWhenMinimised()
{
    form->showMinimized();
    QTRY_VERIFY(form->isMinimized());
    form->showLetter();
    QVERIFY(!form->isMinimized());
    QVERIFY(form->isVisible());
}

// A press while the letter is up only brings it to the front: it does not come up anew, which
// would repaint it whole and tell a screen reader of it again.
void TestForm2::staysUpWhenShownAgain()
{
    ShowCount count;
    form->installEventFilter(&count);
    form->showLetter();
    QCoreApplication::processEvents();
    QVERIFY(form->isVisible());
    QCOMPARE(count.shows, 0);
}

void TestForm2::keepsItsSize()
{
    QCOMPARE(form->minimumSize(), designedRect("Form2").size());
    QCOMPARE(form->maximumSize(), designedRect("Form2").size());
    form->resize(800, 600);
    form->showMaximized();
    QCOMPARE(form->size(), designedRect("Form2").size());
}

QTEST_MAIN(TestForm2)
#include "tst_form2.moc"
