// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#include "expected_replies.h"
#include "replysequence.h"

#include <QTest>

namespace {

// Drops the outcomes, so only the count moves. Passing press - 1 leaves the sequence just short of
// the press under test, and zero leaves it untouched.
void pressTimes(ReplySequence &sequence, int presses)
{
    for (int i = 0; i < presses; ++i)
        sequence.Press();
}

} // namespace

// Qt Test runs each test slot once per row that the slot of the same name ending in _data adds.
class TestReplySequence : public QObject
{
    Q_OBJECT

private slots:
    void repliesInOrder_data();
    void repliesInOrder();
    void letterFromTwelfthPress_data();
    void letterFromTwelfthPress();
    void restartStartsOver_data();
    void restartStartsOver();
};

void TestReplySequence::repliesInOrder_data()
{
    QTest::addColumn<int>("press");
    QTest::addColumn<QString>("reply");
    const std::vector<std::string> replies = expectedReplies();
    // A failed comparison returns from here, so the loop below never indexes past the end of a
    // shorter list.
    QCOMPARE(replies.size(), 11U);
    for (int press = 1; press <= 11; ++press)
        QTest::addRow("press %d", press) << press << QString::fromStdString(replies[press - 1]);
}

void TestReplySequence::repliesInOrder()
{
    QFETCH(int, press);
    QFETCH(QString, reply);

    ReplySequence sequence;
    sequence.Restart();
    pressTimes(sequence, press - 1);
    // The count names the press to come: for row 5, four presses take it from 1 to 5.
    QCOMPARE(sequence.PressCount(), press);

    const PressOutcome outcome = sequence.Press();
    QCOMPARE(QString::fromLatin1(outcome.ReplyText.data(), qsizetype(outcome.ReplyText.size())),
             reply);
    QVERIFY(!outcome.ShowLetter);
    // The eleventh reply leaves the count at the letter without asking for it yet.
    QCOMPARE(sequence.PressCount(), press + 1);
}

void TestReplySequence::letterFromTwelfthPress_data()
{
    QTest::addColumn<int>("press");
    QTest::newRow("twelfth, the first letter") << 12;
    QTest::newRow("thirteenth") << 13;
    QTest::newRow("hundredth") << 100;
    // A 16-bit signed count ends at 32767. The 39999 presses made first leave it at 12, since
    // letter presses do not add to it.
    QTest::newRow("past the count's 16-bit range") << 40000;
}

void TestReplySequence::letterFromTwelfthPress()
{
    QFETCH(int, press);

    ReplySequence sequence;
    sequence.Restart();
    pressTimes(sequence, press - 1);

    const PressOutcome outcome = sequence.Press();
    QVERIFY(outcome.ReplyText.empty());
    QVERIFY(outcome.ShowLetter);
    QCOMPARE(sequence.PressCount(), 12);
}

void TestReplySequence::restartStartsOver_data()
{
    QTest::addColumn<int>("pressesBefore");
    QTest::newRow("fresh") << 0;
    QTest::newRow("mid-sequence") << 5;
    QTest::newRow("at the last warning") << 10;
    // Eleven replies and nineteen letter presses, so Restart has to bring the count back from 12.
    QTest::newRow("in the letter") << 30;
}

void TestReplySequence::restartStartsOver()
{
    QFETCH(int, pressesBefore);

    ReplySequence sequence;
    pressTimes(sequence, pressesBefore);
    sequence.Restart();
    QCOMPARE(sequence.PressCount(), 1);

    const PressOutcome outcome = sequence.Press();
    // Copied into a string because the list is a temporary: a view into it would dangle by the
    // comparison.
    const std::string first = expectedReplies().front();
    QCOMPARE(outcome.ReplyText, std::string_view(first));
    QVERIFY(!outcome.ShowLetter);
}

QTEST_GUILESS_MAIN(TestReplySequence)
#include "tst_replysequence.moc"
