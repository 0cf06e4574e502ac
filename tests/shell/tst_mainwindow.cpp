#include "MainWindow.h"
#include "Page.h"
#include "TestWidgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using testsupport::navTexts;

namespace {

class DummyPage : public Page
{
public:
    explicit DummyPage(const QString &pageTitle) : titleText(pageTitle) {}
    QString title() const override { return titleText; }

private:
    QString titleText;
};

// A page that counts how often it is asked for its size hints.
class CountingPage : public Page
{
public:
    CountingPage(const QString &pageTitle, QSize least) : minimum(least), titleText(pageTitle) {}
    QString title() const override { return titleText; }
    QSize sizeHint() const override
    {
        ++asked;
        return minimum + QSize(10, 10);
    }
    QSize minimumSizeHint() const override
    {
        ++asked;
        return minimum;
    }

    mutable int asked = 0;
    QSize minimum;

private:
    QString titleText;
};

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void windowDefaults();
    void itemsStackAboveTheStretch();
    void clickSwitchesPages();
    void outOfRangeIdsAreIgnored();
    void navigationScrollsVerticallyOnly();
    void hiddenPagesAreLaidOutAfterTheFirstFrame();
    void fittedWindowSize_data();
    void fittedWindowSize();
    void opensWithinTheScreensFreeArea_data();
    void opensWithinTheScreensFreeArea();
    void focusFollowsTheCurrentPage_data();
    void focusFollowsTheCurrentPage();

private:
    static QScreen *screenNamed(const QString &name);
};

// The screens this test runs with (see main below).
QScreen *TestMainWindow::screenNamed(const QString &name)
{
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    return nullptr;
}

void TestMainWindow::windowDefaults()
{
    MainWindow window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Набор сетевых и системных инструментов"));
    QCOMPARE(window.size(), QSize(820, 580));
    QVERIFY(window.styleSheet().startsWith(QStringLiteral("QMainWindow")));
    QVERIFY(window.styleSheet().contains(QStringLiteral("#primaryButton:disabled { background-color: #9db9e8; }")));

    const auto navPanels = window.findChildren<QWidget *>(QStringLiteral("navPanel"));
    QCOMPARE(navPanels.size(), 2); // the panel and its scrollable content
    auto *scroll = window.findChild<QScrollArea *>();
    QVERIFY(scroll);
    QCOMPARE(scroll->widget()->objectName(), QStringLiteral("navPanel"));
    QCOMPARE(scroll->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(navTexts(window), QStringList{QStringLiteral("stretch")});
    QCOMPARE(window.findChild<QStackedWidget *>()->count(), 0);
}

void TestMainWindow::itemsStackAboveTheStretch()
{
    MainWindow window;
    window.addGroup(QStringLiteral("A"));
    auto *first = new DummyPage(QStringLiteral("one"));
    QCOMPARE(window.addPageImpl(first), first);
    window.addGroup(QStringLiteral("B"));
    window.addPageImpl(new DummyPage(QStringLiteral("two")));
    window.insertNavItem(new QLabel(QStringLiteral("extra")));

    QCOMPARE(navTexts(window), (QStringList{
        QStringLiteral("navGroup:A"), QStringLiteral("navButton:one"), QStringLiteral("navGroup:B"),
        QStringLiteral("navButton:two"), QStringLiteral(":extra"), QStringLiteral("stretch")}));

    auto *group = window.findChild<QButtonGroup *>();
    QCOMPARE(group->id(group->buttons().at(0)), 0);
    QCOMPARE(group->id(group->buttons().at(1)), 1);
    QVERIFY(group->button(0)->isChecked());
    QVERIFY(group->button(0)->isCheckable());
    QVERIFY(!group->button(1)->isChecked());
    QCOMPARE(window.findChild<QStackedWidget *>()->currentWidget(), first);
    QCOMPARE(first->parent(), window.findChild<QStackedWidget *>());
}

void TestMainWindow::clickSwitchesPages()
{
    MainWindow window;
    for (const char *name : {"a", "b", "c"})
        window.addPageImpl(new DummyPage(QString::fromLatin1(name)));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto *stack = window.findChild<QStackedWidget *>();
    auto *group = window.findChild<QButtonGroup *>();

    QTest::mouseClick(group->button(2), Qt::LeftButton);
    QCOMPARE(stack->currentIndex(), 2);
    QVERIFY(group->button(2)->isChecked());
    QVERIFY(!group->button(0)->isChecked());

    // Clicking the checked button changes nothing.
    QTest::mouseClick(group->button(2), Qt::LeftButton);
    QCOMPARE(stack->currentIndex(), 2);
    QVERIFY(group->button(2)->isChecked());
    QCOMPARE(group->checkedId(), 2);

    QTest::mouseClick(group->button(1), Qt::LeftButton);
    QCOMPARE(stack->currentIndex(), 1);
    QCOMPARE(group->checkedId(), 1);
}

void TestMainWindow::outOfRangeIdsAreIgnored()
{
    MainWindow window;
    window.addPageImpl(new DummyPage(QStringLiteral("a")));
    window.addPageImpl(new DummyPage(QStringLiteral("b")));
    auto *stack = window.findChild<QStackedWidget *>();
    stack->setCurrentIndex(1);

    for (int id : {-1, 2, 100}) {
        QVERIFY(QMetaObject::invokeMethod(&window, "onNavButtonClicked", Q_ARG(int, id)));
        QCOMPARE(stack->currentIndex(), 1);
    }
    QVERIFY(QMetaObject::invokeMethod(&window, "onNavButtonClicked", Q_ARG(int, 0)));
    QCOMPARE(stack->currentIndex(), 0);
}

void TestMainWindow::navigationScrollsVerticallyOnly()
{
    MainWindow window;
    for (int i = 0; i < 30; ++i)
        window.addPageImpl(new DummyPage(QStringLiteral("Очень длинное название страницы %1").arg(i)));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto *panel = window.findChildren<QWidget *>(QStringLiteral("navPanel")).first();
    auto *scroll = window.findChild<QScrollArea *>();
    for (const QSize size : {QSize(820, 580), QSize(500, 200), QSize(1400, 900)}) {
        window.resize(size);
        QTRY_COMPARE(window.size(), size);
        QCOMPARE(panel->width(), 212);
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
    }
    window.resize(820, 200);
    QTRY_VERIFY(scroll->verticalScrollBar()->isVisible());
    QVERIFY(!scroll->horizontalScrollBar()->isVisible());
}

void TestMainWindow::hiddenPagesAreLaidOutAfterTheFirstFrame()
{
    MainWindow window;
    window.reservePageAreaSize(QSize(300, 200));
    auto *small = new CountingPage(QStringLiteral("small"), QSize(100, 100));
    auto *unseen = new CountingPage(QStringLiteral("unseen"), QSize(900, 900));
    auto *large = new CountingPage(QStringLiteral("large"), QSize(400, 250));
    for (Page *page : {small, unseen, large})
        window.addPageImpl(page);
    window.resize(200, 100);

    // Shown, not yet painted: the reserved size stands in for the hidden pages.
    window.show();
    QVERIFY(small->asked > 0);
    QCOMPARE(unseen->asked, 0);
    QCOMPARE(large->asked, 0);
    QCOMPARE(window.minimumSize(), QSize(212 + 300, 200));

    // A page made current counts at once.
    window.findChild<QButtonGroup *>()->button(2)->click();
    // The layout request climbs one widget per pass: page area, central widget, window.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(window.minimumSize(), QSize(212 + 400, 250));
    QCOMPARE(unseen->asked, 0);

    // After the first frame the rest are laid out, and count as a plain stack's would.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(window.minimumSize(), QSize(212 + 900, 900));
}

void TestMainWindow::fittedWindowSize_data()
{
    QTest::addColumn<QSize>("available");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QSize>("fitted");
    QTest::newRow("room to spare") << QSize(1920, 1040) << QSize(16, 39) << QSize(820, 580);
    QTest::newRow("just fits with its frame") << QSize(836, 619) << QSize(16, 39) << QSize(820, 580);
    QTest::newRow("1366 × 800 at 150 %, task bar below") << QSize(910, 506) << QSize(16, 39) << QSize(820, 467);
    QTest::newRow("narrow and low") << QSize(800, 600) << QSize(16, 39) << QSize(784, 561);
    QTest::newRow("no frame") << QSize(800, 500) << QSize(0, 0) << QSize(800, 500);
    QTest::newRow("frame larger than the screen") << QSize(10, 10) << QSize(16, 39) << QSize(0, 0);
}

void TestMainWindow::fittedWindowSize()
{
    QFETCH(QSize, available);
    QFETCH(QSize, frame);
    QFETCH(QSize, fitted);
    QCOMPARE(::fittedWindowSize(QSize(820, 580), available, frame), fitted);
}

void TestMainWindow::opensWithinTheScreensFreeArea_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("designSize");
    QTest::newRow("roomy screen keeps 820 × 580") << QStringLiteral("roomy") << true;
    QTest::newRow("low screen") << QStringLiteral("low") << false;
}

void TestMainWindow::opensWithinTheScreensFreeArea()
{
    QFETCH(QString, screen);
    QFETCH(bool, designSize);
    QScreen *where = screenNamed(screen);
    QVERIFY(where);
    MainWindow window;
    for (const char *name : {"a", "b", "c"})
        window.addPageImpl(new DummyPage(QString::fromLatin1(name)));
    // Placed on it as the system would place a new window there.
    window.setScreen(where);
    window.move(where->geometry().topLeft() + QPoint(40, 30));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect available = where->availableGeometry();
    QVERIFY2(available.contains(window.frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3 × %4 outside %5,%6 %7 × %8")
                            .arg(window.frameGeometry().x()).arg(window.frameGeometry().y())
                            .arg(window.frameGeometry().width()).arg(window.frameGeometry().height())
                            .arg(available.x()).arg(available.y()).arg(available.width()).arg(available.height())));
    if (designSize)
        QCOMPARE(window.size(), QSize(820, 580));
    else
        QCOMPARE(window.frameGeometry().height(), available.height());
}

void TestMainWindow::focusFollowsTheCurrentPage_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<int>("reached");
    QTest::newRow("Ctrl+PgDown") << 0 << QKeySequence(Qt::CTRL | Qt::Key_PageDown) << 1;
    QTest::newRow("Ctrl+PgUp wraps to the last, below the fold") << 0 << QKeySequence(Qt::CTRL | Qt::Key_PageUp) << 29;
    QTest::newRow("Ctrl+PgDown wraps to the first") << 29 << QKeySequence(Qt::CTRL | Qt::Key_PageDown) << 0;
    QTest::newRow("Ctrl+3") << 10 << QKeySequence(Qt::CTRL | Qt::Key_3) << 2;
}

// The focus mark is drawn on the focused navigation button: it must stand on
// the page shown, in view, not on the button of the page just left.
void TestMainWindow::focusFollowsTheCurrentPage()
{
    QFETCH(int, start);
    QFETCH(QKeySequence, key);
    QFETCH(int, reached);
    MainWindow window;
    for (int i = 0; i < 30; ++i)
        window.addPageImpl(new DummyPage(QStringLiteral("Страница %1").arg(i)));
    window.resize(820, 300);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *group = window.findChild<QButtonGroup *>();
    auto *stack = window.findChild<QStackedWidget *>();
    group->button(start)->setFocus();
    group->button(start)->click();

    QTest::keySequence(&window, key);
    QCOMPARE(stack->currentIndex(), reached);
    QAbstractButton *button = group->button(reached);
    QTRY_COMPARE(QApplication::focusWidget(), button);
    QVERIFY(button->hasFocus());
    // In view within the scrolling panel.
    const QWidget *viewport = window.findChild<QScrollArea *>()->viewport();
    const QRect shown(button->mapTo(viewport, QPoint(0, 0)), button->size());
    QVERIFY2(viewport->rect().contains(shown), qPrintable(QString::number(shown.y())));
}

// Two screens: a roomy one, and one as low as the free area of a 1366 × 800
// screen at 150 % above its task bar. The window's frame is drawn.
int main(int argc, char *argv[])
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly))
        return 2;
    file.write(R"({"windowFrameMargins": true, "screens": [
        {"name": "roomy", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "low", "x": 1366, "y": 0, "width": 910, "height": 506, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    // Named from its own folder: a drive letter's colon would end the option.
    const QString start = QDir::currentPath();
    QDir::setCurrent(dir.path());
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=screens.json");
    QApplication app(argc, argv);
    QDir::setCurrent(start);
    TestMainWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_mainwindow.moc"
