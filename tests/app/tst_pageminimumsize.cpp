// No page may force the window beyond its 820 × 580 design: each page's
// minimum size fits the room the window gives it beside the navigation.
#include "DesignWindow.h"
#include "MainWindow.h"
#include "Page.h"
#include "PageList.h"

#include <QLayout>
#include <QStackedWidget>
#include <QTest>

class TestPageMinimumSize : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pageFitsTheWindow_data();
    void pageFitsTheWindow();
    void windowMinimumWithinDesignWidth();

private:
    MainWindow window;
    QStackedWidget *stack = nullptr;
};

void TestPageMinimumSize::initTestCase()
{
    stack = showDesignWindow(window);
    QVERIFY2(stack, "the window did not show its twelve pages");
}

void TestPageMinimumSize::pageFitsTheWindow_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < stack->count(); ++i)
        QTest::newRow(qPrintable(static_cast<Page *>(stack->widget(i))->title())) << i;
}

void TestPageMinimumSize::pageFitsTheWindow()
{
    QFETCH(int, index);
    // What the window keeps for pages at 820 × 580: all but the navigation.
    const int room = 820 - (window.width() - stack->width());
    const int height = 580 - (window.height() - stack->height());
    QWidget *page = stack->widget(index);
    const QSize minimum = page->minimumSizeHint().expandedTo(page->minimumSize());
    QVERIFY2(minimum.width() <= room,
             qPrintable(QStringLiteral("%1 px wide at least, %2 px of room").arg(minimum.width()).arg(room)));
    QVERIFY2(minimum.height() <= height,
             qPrintable(QStringLiteral("%1 px tall at least, %2 px of room").arg(minimum.height()).arg(height)));
}

// With every page built and showing real figures, the window still gets
// down to 820 pixels.
void TestPageMinimumSize::windowMinimumWithinDesignWidth()
{
    const int widest = window.minimumSizeHint().expandedTo(window.minimumSize()).width();
    QVERIFY2(widest <= 820, qPrintable(QString::number(widest)));
}

QTEST_MAIN(TestPageMinimumSize)
#include "tst_pageminimumsize.moc"
