// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#include "accessibility.h"
#include "announcer.h"
#include "expected_geometry.h"
#include "expected_replies.h"
#include "form1.h"
#include "form2.h"
#include "letterwindows.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

namespace {

const std::vector<std::string> replies = expectedReplies();
const int replyCount = int(replies.size());

// Records, each time the notification comes up (which is when assistive tools hear of it), its
// name and the text of the labels in it, as assistive tools see them. A screen reader speaks the
// name and then the labels, and shows only the labels in braille, leaving out any label in a
// relation to another control.
class AnnouncementLog : public QObject
{
public:
    QStringList names;
    QStringList messages;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            QAccessibleInterface *notice = QAccessible::queryAccessibleInterface(watched);
            names << notice->text(QAccessible::Name);
            QStringList labels;
            for (int i = 0; i < notice->childCount(); ++i) {
                QAccessibleInterface *child = notice->child(i);
                if (child->role() == QAccessible::StaticText && child->relations().isEmpty())
                    labels << child->text(QAccessible::Name);
            }
            messages << labels.join(u' ');
        }
        return false;
    }
};

#ifdef Q_OS_WIN
// Each announcement's text, as Qt hands it to UI Automation, which raises it as a notification.
QStringList announced;
void recordAnnouncement(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::Announcement)
        announced << static_cast<QAccessibleAnnouncementEvent *>(event)->message();
}
#endif

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
// What assistive tools are told of windows made active and of the focus, by object. Qt before 6.8
// hands a test what they are told only while one is connected, which none is here.
#define POBBIN_HEARS_WHAT_TOOLS_ARE_TOLD
QStringList told;
void recordTold(QAccessibleEvent *event)
{
    const QString name = event->object()->objectName();
    if (event->type() == QAccessible::Focus)
        told << "focus " + name;
    else if (event->type() == QAccessible::StateChanged
             && static_cast<QAccessibleStateChangeEvent *>(event)->changedStates().active)
        told << "active " + name;
}
#endif

} // namespace

class TestForm1 : public QObject
{
    Q_OBJECT

private slots:
    // As the program does, before any widget is made.
    void initTestCase()
    {
        QAccessible::installFactory(accessibleInterface);
        tellOfFocusOnJoining();
    }
    void init();
    void cleanup();

    void opensReady_data();
    void opensReady();
    void repliesByMouse_data();
    void repliesByMouse();
    void keyboardActivationPresses_data();
    void keyboardActivationPresses();
    void announcesEachReply();
    void exposedToScreenReaders_data();
    void exposedToScreenReaders();
#ifdef POBBIN_HEARS_WHAT_TOOLS_ARE_TOLD
    void tellsOfItsFocusOnJoining();
#endif
    void pressErasesTypedText_data();
    void pressErasesTypedText();
    void letterFromTwelfthPress();
    void letterComesBackAfterOk_data();
    void letterComesBackAfterOk();
    void keepsItsSize();
    void closingEndsTheProgram();

private:
    void press(int times = 1);

    Form1 *form = nullptr;
    QPushButton *button = nullptr;
    QLineEdit *field = nullptr;
};

void TestForm1::init()
{
    form = new Form1;
    button = form->findChild<QPushButton *>("Command1");
    field = form->findChild<QLineEdit *>("Text1");
    QVERIFY(button && field);
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form));
}

void TestForm1::cleanup()
{
    delete form;
    QVERIFY(letterWindows().isEmpty());
}

void TestForm1::press(int times)
{
    for (int i = 0; i < times; ++i)
        QTest::mouseClick(button, Qt::LeftButton);
}

void TestForm1::opensReady_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    QTest::newRow("button") << "Command1" << designedRect("Form1.Command1");
    QTest::newRow("field") << "Text1" << designedRect("Form1.Text1");
}

void TestForm1::opensReady()
{
    QFETCH(QString, name);
    QFETCH(QRect, rect);

    QCOMPARE(form->geometry(), designedRect("Form1"));
    QVERIFY(form->windowTitle().trimmed().isEmpty());
    QCOMPARE(form->findChild<QWidget *>(name)->geometry(), rect);
    QCOMPARE(button->text(), QStringLiteral("Pobbin"));
    QVERIFY(field->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), button);
    QCOMPARE(button->nextInFocusChain(), field);
    QVERIFY(letterWindows().isEmpty());
}

void TestForm1::repliesByMouse_data()
{
    QTest::addColumn<int>("press");
    for (int press = 1; press <= replyCount; ++press)
        QTest::addRow("press %d", press) << press;
}

void TestForm1::repliesByMouse()
{
    QFETCH(int, press);
    this->press(press);
    QCOMPARE(field->text(), QString::fromStdString(replies[press - 1]));
    QVERIFY(letterWindows().isEmpty());
}

void TestForm1::keyboardActivationPresses_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Space") << Qt::Key_Space << Qt::KeyboardModifiers();
    QTest::newRow("Return") << Qt::Key_Return << Qt::KeyboardModifiers();
    QTest::newRow("keypad Enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
}

void TestForm1::keyboardActivationPresses()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    // The button holds the focus from the start, so the first key press is the first press, and
    // each key press is one press.
    QWidget *focused = QApplication::focusWidget();
    QCOMPARE(focused, button);
    QTest::keyClick(focused, key, modifiers);
    QCOMPARE(field->text(), QString::fromStdString(replies[0]));
    // Held down, the key repeats; it is still one press.
    QTest::keyPress(focused, key, modifiers);
    for (int repeat = 0; repeat < 3; ++repeat) {
        QKeyEvent repeated(QEvent::KeyPress, key, modifiers, QString(), true);
        QApplication::sendEvent(focused, &repeated);
    }
    QTest::keyRelease(focused, key, modifiers);
    QCOMPARE(field->text(), QString::fromStdString(replies[1]));
    // Drawn as it always was, not as a dialog's default button.
    QVERIFY(!button->isDefault());

    press(replyCount - 2);
    QTest::keyClick(focused, key, modifiers);
    QCOMPARE(letterWindows().size(), 1);
    QVERIFY(letterWindows().first()->isVisible());
}

void TestForm1::announcesEachReply()
{
    auto *notice = form->findChild<Announcement *>();
    QVERIFY(notice);
    AnnouncementLog log;
    notice->installEventFilter(&log);
#ifdef Q_OS_WIN
    // Windows' screen readers hear of no notification shown, but of an announcement.
    announced.clear();
    QAccessible::installUpdateHandler(recordAnnouncement);
    const auto restore = qScopeGuard([] { QAccessible::installUpdateHandler(nullptr); });
    const QStringList &heard = announced;
#else
    const QStringList &heard = log.messages;
#endif

    QStringList expected;
    for (int number = 1; number <= replyCount + 2; ++number) {
        press();
        if (number <= replyCount)
            expected << QString::fromStdString(replies[number - 1]);
        // One announcement a reply, and none for a letter press: the letter speaks for itself.
        QCOMPARE(heard, expected);
    }
#ifdef Q_OS_WIN
    QCOMPARE(log.messages, QStringList());
#else
    // Nameless: a screen reader leaves a label that repeats the notification's name out of braille.
    QCOMPARE(log.names, QStringList(expected.size(), QString()));
#endif

    // Announced from a status bar that takes no room and never takes the focus.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(notice);
    QCOMPARE(accessible->role(), QAccessible::Notification);
    QCOMPARE(accessible->parent()->role(), QAccessible::StatusBar);
    QCOMPARE(accessible->parent()->parent()->object(), form);
    QVERIFY(notice->parentWidget()->geometry().isEmpty());
    QCOMPARE(notice->parentWidget()->focusPolicy(), Qt::NoFocus);
    QCOMPARE(QApplication::focusWidget(), button);
}

void TestForm1::exposedToScreenReaders_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("accessibleName");
    QTest::addColumn<QStringList>("actions");
    // The title bar is blank, yet a screen reader names the window.
    QTest::newRow("window") << "Form1" << QAccessible::Window << "Pobbin" << QStringList();
    QTest::newRow("button") << "Command1" << QAccessible::Button << "Pobbin"
                            << QStringList {QAccessibleActionInterface::pressAction()};
    QTest::newRow("field") << "Text1" << QAccessible::EditableText << "Reply" << QStringList();
}

void TestForm1::exposedToScreenReaders()
{
    QFETCH(QString, name);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, accessibleName);
    QFETCH(QStringList, actions);

    QObject *control = form->objectName() == name ? form : form->findChild<QWidget *>(name);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), role);
    QCOMPARE(accessible->text(QAccessible::Name), accessibleName);
    for (const QString &action : actions)
        QVERIFY(accessible->actionInterface()->actionNames().contains(action));
}

#ifdef POBBIN_HEARS_WHAT_TOOLS_ARE_TOLD
// Joined by a screen reader's bus only once the window manager has made the window active, as Qt
// joins on a busy desktop, Pobbin tells of the window and of the button with the focus, once: the
// screen reader heard nothing of either.
void TestForm1::tellsOfItsFocusOnJoining()
{
    told.clear();
    QAccessible::installUpdateHandler(recordTold);
    const auto restore = qScopeGuard([] {
        QAccessible::installUpdateHandler(nullptr);
        QAccessible::setActive(false);
    });

    QAccessible::setActive(true);
    // Told of on the next turn of the event loop, once Qt's bridge to the bus is there.
    QCOMPARE(told, QStringList());
    const QStringList expected {"active Form1", "focus Command1"};
    QTRY_COMPARE(told, expected);
    QTest::qWait(50);
    QCOMPARE(told, expected);
}
#endif

void TestForm1::pressErasesTypedText_data()
{
    QTest::addColumn<int>("pressesBefore");
    QTest::addColumn<QString>("after");
    QTest::newRow("replaced by the first reply") << 0 << QString::fromStdString(replies.front());
    QTest::newRow("replaced by the last warning")
        << replyCount - 1 << QString::fromStdString(replies.back());
    QTest::newRow("left erased by the letter") << replyCount << "";
}

void TestForm1::pressErasesTypedText()
{
    QFETCH(int, pressesBefore);
    QFETCH(QString, after);

    press(pressesBefore);
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral(" typed by the user"));
    press();
    QCOMPARE(field->text(), after);
}

void TestForm1::letterFromTwelfthPress()
{
    press(replyCount);
    QVERIFY(letterWindows().isEmpty());

    for (int letterPress = 12; letterPress <= 20; ++letterPress) {
        press();
        QVERIFY(field->text().isEmpty());
        const QList<Form2 *> letters = letterWindows();
        QCOMPARE(letters.size(), 1);
        QVERIFY(letters.first()->isVisible());
        // The letter is not modal: the main button still answers.
        QVERIFY(!letters.first()->isModal());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }
}

void TestForm1::letterComesBackAfterOk_data()
{
    QTest::addColumn<bool>("byFrame");
    QTest::newRow("hidden by OK") << false;
    QTest::newRow("closed through its frame") << true;
}

void TestForm1::letterComesBackAfterOk()
{
    QFETCH(bool, byFrame);

    press(replyCount + 1);
    Form2 *letter = letterWindows().value(0);
    QVERIFY(letter);
    QVERIFY(QTest::qWaitForWindowActive(letter));
    auto *ok = letter->findChild<QPushButton *>("Command1");
    QCOMPARE(QApplication::focusWidget(), ok);

    if (byFrame)
        letter->close();
    else
        QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!letter->isVisible());
    QVERIFY(form->isVisible());
    QVERIFY(field->text().isEmpty());

    press();
    QCOMPARE(letterWindows(), QList<Form2 *> {letter});
    QVERIFY(letter->isVisible());
    QCOMPARE(letter->focusWidget(), ok);
}

void TestForm1::keepsItsSize()
{
    // The window manager is told the window has one size, and the window keeps it.
    QCOMPARE(form->minimumSize(), designedRect("Form1").size());
    QCOMPARE(form->maximumSize(), designedRect("Form1").size());
    form->resize(500, 200);
    form->showMaximized();
    QCOMPARE(form->size(), designedRect("Form1").size());
    QCOMPARE(button->geometry(), designedRect("Form1.Command1"));
    QCOMPARE(field->geometry(), designedRect("Form1.Text1"));
}

void TestForm1::closingEndsTheProgram()
{
    press(replyCount + 1);
    QCOMPARE(letterWindows().size(), 1);

    // The letter does not keep the program running once the main window has gone.
    QTimer::singleShot(0, form, &QWidget::close);
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
    QCOMPARE(QApplication::exec(), 0);
}

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
