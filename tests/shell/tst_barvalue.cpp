#include "BarValue.h"

#include <QProgressBar>
#include <QTest>

namespace {

class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class tst_BarValue : public QObject
{
    Q_OBJECT

private slots:
    void paintedWithTheNextFrame_data();
    void paintedWithTheNextFrame();
    void keepsUpdatesOffWhenTheyWereOff();
};

void tst_BarValue::paintedWithTheNextFrame_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("shows");

    QTest::newRow("half way") << 0 << 500 << true;
    QTest::newRow("to the end") << 10 << 1000 << true;
    QTest::newRow("back to zero") << 700 << 0 << true;
    QTest::newRow("unchanged") << 300 << 300 << false;
}

// A moved bar is painted once the event loop runs, never inside the call.
void tst_BarValue::paintedWithTheNextFrame()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, shows);

    QProgressBar bar;
    bar.setRange(0, 1000);
    bar.setValue(from);
    bar.resize(400, 24);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QCoreApplication::processEvents();
    PaintCounter counter;
    bar.installEventFilter(&counter);

    setBarValue(&bar, to);
    QCOMPARE(counter.paints, 0);
    QCOMPARE(bar.value(), to);
    QVERIFY(bar.updatesEnabled());
    if (shows)
        QTRY_VERIFY_WITH_TIMEOUT(counter.paints > 0, 2000);
}

void tst_BarValue::keepsUpdatesOffWhenTheyWereOff()
{
    QProgressBar bar;
    bar.setUpdatesEnabled(false);
    setBarValue(&bar, 42);
    QCOMPARE(bar.value(), 42);
    QVERIFY(!bar.updatesEnabled());
}

QTEST_MAIN(tst_BarValue)
#include "tst_barvalue.moc"
