// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#include "hideafterframes.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace {

// Sees a window's update requests before the hide does, and notes how many had come when the
// widget was hidden. Told to, it keeps them from the hide, as a compositor that never answers.
class UpdateRequests : public QObject
{
public:
    int seen = 0;
    int seenAtHide = -1;
    bool withhold = false;

    explicit UpdateRequests(QWidget *widget)
        : widget(widget)
    {
        widget->installEventFilter(this);
        // Installed after the hide has installed its own, and so called before it.
        widget->windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == widget && event->type() == QEvent::Hide)
            seenAtHide = seen;
        if (watched == widget->windowHandle() && event->type() == QEvent::UpdateRequest) {
            ++seen;
            return withhold;
        }
        return false;
    }

private:
    QWidget *widget;
};

} // namespace

class TestHideAfterFrames : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void hidesAtOnceUnlessItMustWait();
    void hidesAtTheSecondUpdateRequest();
    void keptUpByAShowMeanwhile();
    void hiddenWhenNoUpdateRequestComes();

private:
    std::unique_ptr<QWidget> widget;
    HideAfterFrames *hiding = nullptr;
};

void TestHideAfterFrames::init()
{
    widget = std::make_unique<QWidget>();
    widget->resize(200, 100);
    // Here, on the offscreen platform, as where the hide races the frame callback.
    hiding = new HideAfterFrames(widget.get(), true);
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
}

void TestHideAfterFrames::cleanup()
{
    widget.reset();
}

void TestHideAfterFrames::hidesAtOnceUnlessItMustWait()
{
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    HideAfterFrames(&other, false).hide();
    QVERIFY(!other.isVisible());
}

void TestHideAfterFrames::hidesAtTheSecondUpdateRequest()
{
    hiding->hide();
    UpdateRequests requests(widget.get());
    // It waits, drawing nothing that would ask for another frame.
    QVERIFY(widget->isVisible());
    QVERIFY(!widget->updatesEnabled());
    // A second put-away while it waits changes nothing.
    hiding->hide();

    QTRY_VERIFY(!widget->isVisible());
    QCOMPARE(requests.seenAtHide, 2);
    QVERIFY(widget->updatesEnabled());
}

void TestHideAfterFrames::keptUpByAShowMeanwhile()
{
    hiding->hide();
    UpdateRequests requests(widget.get());
    hiding->cancel();
    QVERIFY(widget->updatesEnabled());

    // Neither the update request already asked for nor the fallback's time puts it away.
    QTRY_COMPARE(requests.seen, 1);
    QTest::qWait(400);
    QVERIFY(widget->isVisible());
    QCOMPARE(requests.seenAtHide, -1);

    // And it is put away as before.
    hiding->hide();
    UpdateRequests again(widget.get());
    QTRY_VERIFY(!widget->isVisible());
    QCOMPARE(again.seenAtHide, 2);
}

void TestHideAfterFrames::hiddenWhenNoUpdateRequestComes()
{
    hiding->hide();
    UpdateRequests requests(widget.get());
    requests.withhold = true;
    QTRY_VERIFY(requests.seen >= 1);
    QVERIFY(widget->isVisible());

    QTRY_VERIFY(!widget->isVisible());
    QVERIFY(widget->updatesEnabled());
}

QTEST_MAIN(TestHideAfterFrames)
#include "tst_hideafterframes.moc"
