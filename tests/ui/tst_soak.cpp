// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#include "expected_replies.h"
#include "form1.h"
#include "form2.h"
#include "letterwindows.h"
#include "quietaboutraise.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <unistd.h>

#include <optional>

namespace {

const std::vector<std::string> replies = expectedReplies();
const int replyCount = int(replies.size());

constexpr int presses = 100'000;
constexpr int warmUpPresses = 1'000;
// Every so often the letter is put away with its OK button, and the next press brings it back.
constexpr int pressesBetweenOks = 997;
// Qt's own caches (glyphs, pixmaps, event pools) have filled by the warm-up presses; a leak of
// even a few bytes a press would pass this over the rest of the soak.
constexpr qint64 growthAllowed = qint64 {512} * 1024;

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer keeps freed memory resident for a while to catch its use; there the leak
// check is LeakSanitizer's, at exit.
constexpr bool residentMemoryMeans = false;
#else
constexpr bool residentMemoryMeans = true;
#endif

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> pages = statm.readAll().split(' ');
    return pages.value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

} // namespace

class TestSoak : public QObject
{
    Q_OBJECT

private slots:
    // Installed once QTest has its own handler in place, so that the rest reaches the test log.
    void initTestCase() { quiet.emplace(); }
    void cleanupTestCase() { quiet.reset(); }

    void hundredThousandPresses();

private:
    std::optional<QuietAboutRaise> quiet;
};

void TestSoak::hundredThousandPresses()
{
    Form1 form;
    auto *button = form.findChild<QPushButton *>("Command1");
    auto *field = form.findChild<QLineEdit *>("Text1");
    QVERIFY(button && field);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    Form2 *letter = nullptr;
    qint64 afterWarmUp = 0;
    for (int press = 1; press <= presses; ++press) {
        QTest::mouseClick(button, Qt::LeftButton);
        // Let the windows repaint, as the running program does between presses.
        QCoreApplication::processEvents();

        if (press <= replyCount) {
            QCOMPARE(field->text(), QString::fromStdString(replies[press - 1]));
            continue;
        }
        QVERIFY2(field->text().isEmpty(), qPrintable(QStringLiteral("press %1").arg(press)));
        if (!letter) {
            QCOMPARE(letterWindows().size(), 1);
            letter = letterWindows().first();
        }
        QVERIFY2(letter->isVisible(), qPrintable(QStringLiteral("press %1").arg(press)));

        if (press % pressesBetweenOks == 0) {
            QCOMPARE(letterWindows(), QList<Form2 *> {letter});
            QTest::mouseClick(letter->findChild<QPushButton *>("Command1"), Qt::LeftButton);
            QCoreApplication::processEvents();
            QVERIFY(!letter->isVisible());
        }
        if (press == warmUpPresses)
            afterWarmUp = residentBytes();
    }

    QCOMPARE(letterWindows(), QList<Form2 *> {letter});
    const qint64 afterSoak = residentBytes();
    qInfo("resident memory after %d presses: %lld KiB, after %d: %lld KiB", warmUpPresses,
          afterWarmUp / 1024, presses, afterSoak / 1024);
    if (residentMemoryMeans) {
        QVERIFY(afterWarmUp > 0);
        QVERIFY2(
            afterSoak - afterWarmUp <= growthAllowed,
            qPrintable(QStringLiteral("grew by %1 KiB").arg((afterSoak - afterWarmUp) / 1024)));
    }
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
