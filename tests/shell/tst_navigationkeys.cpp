// Which key selects which page, and where stepping through the pages leads.
#include "NavigationKeys.h"

#include <QKeySequence>
#include <QTest>

class TestNavigationKeys : public QObject
{
    Q_OBJECT

private slots:
    void pageKeys_data();
    void pageKeys();
    void stepping_data();
    void stepping();
};

void TestNavigationKeys::pageKeys_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("key");
    QTest::newRow("first page") << 0 << QStringLiteral("Ctrl+1");
    QTest::newRow("ninth page") << 8 << QStringLiteral("Ctrl+9");
    QTest::newRow("tenth page is the zero") << 9 << QStringLiteral("Ctrl+0");
    QTest::newRow("eleventh page is the minus") << 10 << QStringLiteral("Ctrl+-");
    QTest::newRow("twelfth page is the equals") << 11 << QStringLiteral("Ctrl+=");
    QTest::newRow("thirteenth page has none") << 12 << QString();
    QTest::newRow("negative index has none") << -1 << QString();
}

void TestNavigationKeys::pageKeys()
{
    QFETCH(int, index);
    QFETCH(QString, key);
    QCOMPARE(NavigationKeys::pageKey(index).toString(QKeySequence::PortableText), key);
    const QString tip = NavigationKeys::pageKeyToolTip(index);
    if (key.isEmpty())
        QVERIFY(tip.isEmpty());
    else
        QCOMPARE(tip, QStringLiteral("Сочетание клавиш: ") + key);
}

void TestNavigationKeys::stepping_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("expected");
    QTest::newRow("next in the middle") << 4 << 12 << 1 << 5;
    QTest::newRow("previous in the middle") << 4 << 12 << -1 << 3;
    QTest::newRow("next from the last wraps to the first") << 11 << 12 << 1 << 0;
    QTest::newRow("previous from the first wraps to the last") << 0 << 12 << -1 << 11;
    QTest::newRow("one page stays") << 0 << 1 << 1 << 0;
    QTest::newRow("no pages") << -1 << 0 << 1 << -1;
}

void TestNavigationKeys::stepping()
{
    QFETCH(int, current);
    QFETCH(int, count);
    QFETCH(int, step);
    QFETCH(int, expected);
    QCOMPARE(NavigationKeys::steppedPage(current, count, step), expected);
}

QTEST_MAIN(TestNavigationKeys)
#include "tst_navigationkeys.moc"
