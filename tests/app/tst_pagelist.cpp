#include "ApplicationIdentity.h"
#include "MainWindow.h"
#include "Page.h"
#include "PageList.h"
#include "TestWidgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

using testsupport::navTexts;

// The application's window as the page list fills it: every page in its place
// with its title, and every page on the one frame.
class TestPageList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void navigation();
    void pageFrames_data();
    void pageFrames();
    void applicationIdentity();
    void minimumSizeHoldsBeforeEveryPageIsShown();

private:
    MainWindow window;
};

void TestPageList::initTestCase()
{
    populateMainWindow(window);
}

void TestPageList::navigation()
{
    QCOMPARE(navTexts(window), (QStringList{
        QStringLiteral("navGroup:🌐 Сеть"),
        QStringLiteral("navButton:Проверка сайта"),
        QStringLiteral("navButton:Ping"),
        QStringLiteral("navButton:DNS"),
        QStringLiteral("navButton:Трассировка"),
        QStringLiteral("navButton:Проверка портов"),
        QStringLiteral("navGroup:💻 Система"),
        QStringLiteral("navButton:Информация о ПК"),
        QStringLiteral("navButton:Загрузка CPU"),
        QStringLiteral("navButton:RAM"),
        QStringLiteral("navButton:Диски"),
        QStringLiteral("navGroup:🔧 Инструменты"),
        QStringLiteral("navButton:Хеш файлов"),
        QStringLiteral("navButton:Генератор паролей"),
        QStringLiteral("navButton:Base64"),
        QStringLiteral("stretch"),
    }));

    // Buttons carry ids 0..n-1 in navigation order and show their page's title.
    auto *stack = window.findChild<QStackedWidget *>();
    auto *group = window.findChild<QButtonGroup *>();
    QCOMPARE(stack->count(), 12);
    QCOMPARE(group->buttons().size(), stack->count());
    for (int i = 0; i < stack->count(); ++i)
        QCOMPARE(group->button(i)->text(), static_cast<Page *>(stack->widget(i))->title());
    QVERIFY(group->button(0)->isChecked());
    QCOMPARE(stack->currentIndex(), 0);
}

void TestPageList::pageFrames_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("description"); // null: the page has no description line
    QTest::addColumn<int>("spacing");

    QTest::newRow("site check") << 0 << QStringLiteral("Проверка доступности сайта")
        << QStringLiteral("Введите IP-адрес или доменное имя сайта. Будет отправлено 10 ping-запросов, "
                          "результат появится ниже.") << 16;
    QTest::newRow("ping") << 1 << QStringLiteral("Ping")
        << QStringLiteral("Отправка ICMP-запросов к указанному адресу. Вывод обновляется в реальном времени.") << 16;
    QTest::newRow("dns") << 2 << QStringLiteral("DNS-запросы")
        << QStringLiteral("Запрос DNS-записей для домена через системный резолвер.") << 16;
    QTest::newRow("trace") << 3 << QStringLiteral("Трассировка")
        << QStringLiteral("Показывает маршрут пакетов до указанного адреса (tracert, traceroute или tracepath).") << 16;
    QTest::newRow("port") << 4 << QStringLiteral("Проверка портов")
        << QStringLiteral("Проверка доступности TCP-порта на указанном хосте.") << 16;
    QTest::newRow("computer facts") << 5 << QStringLiteral("Информация о ПК") << QString() << 16;
    QTest::newRow("cpu") << 6 << QStringLiteral("Загрузка CPU") << QString() << 20;
    QTest::newRow("memory") << 7 << QStringLiteral("Использование RAM") << QString() << 20;
    // The disks page's description shares a row with its button.
    QTest::newRow("disks") << 8 << QStringLiteral("Диски") << QString() << 16;
    QTest::newRow("hash") << 9 << QStringLiteral("Хеш файлов")
        << QStringLiteral("Вычисление контрольной суммы файла (хеша).") << 16;
    QTest::newRow("password") << 10 << QStringLiteral("Генератор паролей")
        << QStringLiteral("Генерация случайного пароля по выбранным наборам символов.") << 16;
    QTest::newRow("base64") << 11 << QStringLiteral("Base64")
        << QStringLiteral("Кодирование и декодирование текста в Base64.") << 16;
}

void TestPageList::pageFrames()
{
    QFETCH(int, index);
    QFETCH(QString, heading);
    QFETCH(QString, description);
    QFETCH(int, spacing);

    auto *page = qobject_cast<Page *>(window.findChild<QStackedWidget *>()->widget(index));
    QVERIFY(page);
    auto *layout = qobject_cast<QVBoxLayout *>(page->layout());
    QVERIFY(layout);
    QCOMPARE(layout->contentsMargins(), QMargins(32, 28, 32, 28));
    QCOMPARE(layout->spacing(), spacing);

    auto *title = qobject_cast<QLabel *>(layout->itemAt(0)->widget());
    QVERIFY(title);
    QCOMPARE(title->objectName(), QStringLiteral("pageTitle"));
    QCOMPARE(title->text(), heading);
    QCOMPARE(layout->stretch(0), 0);
    QCOMPARE(page->findChildren<QLabel *>(QStringLiteral("pageTitle")).size(), 1);

    if (description.isNull())
        return;
    auto *line = qobject_cast<QLabel *>(layout->itemAt(1)->widget());
    QVERIFY(line);
    QCOMPARE(line->objectName(), QStringLiteral("description"));
    QCOMPARE(line->text(), description);
    QVERIFY(line->wordWrap());
    QCOMPARE(layout->stretch(1), 0);
}

void TestPageList::applicationIdentity()
{
    applyApplicationIdentity();
    QCOMPARE(QApplication::applicationName(), QStringLiteral("zelvarix"));
    QCOMPARE(QApplication::applicationVersion(), QStringLiteral("1.0.0"));
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.zelvarix.Zelvarix"));
    // The title stays exactly as set: the display name equals it, so nothing is appended.
    QCOMPARE(QApplication::applicationDisplayName(), QStringLiteral("Набор сетевых и системных инструментов"));

    // The sizes a title bar or task bar draws at once, the larger ones soon after.
    const QList<QSize> early = QApplication::windowIcon().availableSizes();
    for (int size : {16, 22, 24, 32, 48, 64})
        QVERIFY2(early.contains(QSize(size, size)), qPrintable(QString::number(size)));
    QVERIFY(!early.contains(QSize(128, 128)));
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::windowIcon().availableSizes().contains(QSize(256, 256)), 5000);

    const QIcon icon = QApplication::windowIcon();
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QVERIFY(icon.availableSizes().contains(QSize(size, size)));
        QCOMPARE(icon.pixmap(size).size(), QSize(size, size));
    }
    MainWindow other;
    QCOMPARE(other.windowIcon().cacheKey(), icon.cacheKey());
    QCOMPARE(window.windowIcon().cacheKey(), icon.cacheKey());
}

void TestPageList::minimumSizeHoldsBeforeEveryPageIsShown()
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.layout()->activate();
    const QSize atStart = window.minimumSize();

    // What each page needs once laid out, as a stack that asks every page works it out.
    auto *stack = window.findChild<QStackedWidget *>();
    QSize need(0, 0);
    for (int i = 0; i < stack->count(); ++i) {
        const QWidget *page = stack->widget(i);
        need = need.expandedTo(page->minimumSizeHint().expandedTo(page->minimumSize()));
    }
    QCOMPARE(pageAreaMinimumSize(), need);
    QCOMPARE(stack->minimumSizeHint(), need);

    // Showing a page for the first time never changes the window's minimum size.
    auto *group = window.findChild<QButtonGroup *>();
    for (int i = stack->count() - 1; i >= 0; --i) {
        group->button(i)->click();
        QCoreApplication::sendPostedEvents();
        window.layout()->activate();
        QCOMPARE(stack->currentIndex(), i);
        QCOMPARE(window.minimumSize(), atStart);
    }
    QCOMPARE(window.minimumSize().width(), 212 + need.width());
}

QTEST_MAIN(TestPageList)
#include "tst_pagelist.moc"
