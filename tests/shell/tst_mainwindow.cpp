#include "MainWindow.h"
#include "Page.h"
#include "applyApplicationIdentity.h"
#include "populateMainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

namespace {

class DummyPage : public Page
{
public:
    explicit DummyPage(const QString &pageTitle) : name(pageTitle) {}
    QString title() const override { return name; }

private:
    QString name;
};

// Texts of the navigation items from top to bottom, captions included.
QStringList navTexts(const MainWindow &window)
{
    QStringList texts;
    auto *scroll = window.findChild<QScrollArea *>();
    auto *layout = qobject_cast<QVBoxLayout *>(scroll->widget()->layout());
    for (int i = 0; i < layout->count(); ++i) {
        QWidget *w = layout->itemAt(i)->widget();
        if (auto *label = qobject_cast<QLabel *>(w))
            texts << label->objectName() + QLatin1Char(':') + label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            texts << button->objectName() + QLatin1Char(':') + button->text();
        else if (!w)
            texts << QStringLiteral("stretch");
    }
    return texts;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void windowDefaults();
    void itemsStackAboveTheStretch();
    void applicationNavigation();
    void clickSwitchesPages();
    void outOfRangeIdsAreIgnored();
    void navigationScrollsVerticallyOnly();
    void applicationIdentity();
};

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

void TestMainWindow::applicationNavigation()
{
    MainWindow window;
    populateMainWindow(window);
    const QStringList texts = navTexts(window);
    QVERIFY(!texts.isEmpty());
    QCOMPARE(texts.last(), QStringLiteral("stretch"));

    const QStringList captions = texts.filter(QStringLiteral("navGroup:"));
    QCOMPARE(captions, (QStringList{QStringLiteral("navGroup:🌐 Сеть"),
                                    QStringLiteral("navGroup:💻 Система"),
                                    QStringLiteral("navGroup:🔧 Инструменты")}));

    // Whatever pages exist, their buttons carry ids 0..n-1 in navigation order
    // and show the page's own title.
    auto *stack = window.findChild<QStackedWidget *>();
    auto *group = window.findChild<QButtonGroup *>();
    QCOMPARE(group->buttons().size(), stack->count());
    for (int i = 0; i < stack->count(); ++i)
        QCOMPARE(group->button(i)->text(), static_cast<Page *>(stack->widget(i))->title());
    if (stack->count() > 0) {
        QVERIFY(group->button(0)->isChecked());
        QCOMPARE(stack->currentIndex(), 0);
    }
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

void TestMainWindow::applicationIdentity()
{
    applyApplicationIdentity();
    QCOMPARE(QApplication::applicationName(), QStringLiteral("zelvarix"));
    QCOMPARE(QApplication::applicationVersion(), QStringLiteral("1.0.0"));
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.zelvarix.Zelvarix"));
    // The title stays exactly as set: the display name equals it, so nothing is appended.
    QCOMPARE(QApplication::applicationDisplayName(), QStringLiteral("Набор сетевых и системных инструментов"));

    const QIcon icon = QApplication::windowIcon();
    QVERIFY(!icon.isNull());
    for (int size : {16, 32, 256}) {
        QVERIFY(icon.availableSizes().contains(QSize(size, size)));
        QVERIFY(!icon.pixmap(size).isNull());
    }
    MainWindow window;
    QCOMPARE(window.windowIcon().cacheKey(), icon.cacheKey());
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
