// The keys of the real window, pressed as a user would.
#include "MainWindow.h"
#include "Page.h"
#include "PageList.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTest>

class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void ctrlKeySelectsPage_data();
    void ctrlKeySelectsPage();
    void pageKeysReachEveryPageFromAnInputField();
    void ctrlPageKeysStepAndWrap_data();
    void ctrlPageKeysStepAndWrap();
    void navigationButtonsNameTheirKey();
    void ctrlQCloses();

private:
    QString currentTitle() const { return static_cast<Page *>(stack->currentWidget())->title(); }
    void showPageAt(int index);

    MainWindow *window = nullptr;
    QStackedWidget *stack = nullptr;
    QButtonGroup *group = nullptr;
};

void TestKeyboard::init()
{
    window = new MainWindow;
    populateMainWindow(*window);
    stack = window->findChild<QStackedWidget *>();
    group = window->findChild<QButtonGroup *>();
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

void TestKeyboard::cleanup()
{
    delete window;
    window = nullptr;
}

void TestKeyboard::showPageAt(int index)
{
    group->button(index)->click();
    QCOMPARE(stack->currentIndex(), index);
}

void TestKeyboard::ctrlKeySelectsPage_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("title");
    QTest::newRow("Ctrl+2 ping") << int(Qt::Key_2) << 1 << QStringLiteral("Ping");
    QTest::newRow("Ctrl+5 port check") << int(Qt::Key_5) << 4 << QStringLiteral("Проверка портов");
    QTest::newRow("Ctrl+9 disks") << int(Qt::Key_9) << 8 << QStringLiteral("Диски");
    QTest::newRow("Ctrl+0 file hash") << int(Qt::Key_0) << 9 << QStringLiteral("Хеш файлов");
    QTest::newRow("Ctrl+- passwords") << int(Qt::Key_Minus) << 10 << QStringLiteral("Генератор паролей");
    QTest::newRow("Ctrl+= Base64") << int(Qt::Key_Equal) << 11 << QStringLiteral("Base64");
    QTest::newRow("Ctrl+1 back to the site check") << int(Qt::Key_1) << 0 << QStringLiteral("Проверка сайта");
}

void TestKeyboard::ctrlKeySelectsPage()
{
    QFETCH(int, key);
    QFETCH(int, index);
    QFETCH(QString, title);
    // Start elsewhere, so that Ctrl+1 has to move too.
    showPageAt(index == 6 ? 5 : 6);
    QTest::keyClick(window, Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(stack->currentIndex(), index);
    QCOMPARE(currentTitle(), title);
    // The button follows the page, as after a click.
    QCOMPARE(group->checkedId(), index);
}

// Every page's key works while typing in a field of whatever page is shown.
void TestKeyboard::pageKeysReachEveryPageFromAnInputField()
{
    const Qt::Key keys[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_6,
                            Qt::Key_7, Qt::Key_8, Qt::Key_9, Qt::Key_0, Qt::Key_Minus, Qt::Key_Equal};
    QCOMPARE(stack->count(), 12);
    for (int index = 0; index < 12; ++index) {
        QWidget *field = stack->currentWidget()->findChild<QLineEdit *>();
        if (!field)
            field = stack->currentWidget()->findChild<QPlainTextEdit *>();
        QWidget *target = field ? field : stack->currentWidget();
        target->setFocus();
        QTest::keyClick(target, keys[index], Qt::ControlModifier);
        QCOMPARE(stack->currentIndex(), index);
        QCOMPARE(group->checkedId(), index);
    }
}

void TestKeyboard::ctrlPageKeysStepAndWrap_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");
    QTest::newRow("PgDown to the next page") << 3 << int(Qt::Key_PageDown) << 4;
    QTest::newRow("PgDown across a group caption") << 4 << int(Qt::Key_PageDown) << 5;
    QTest::newRow("PgUp to the previous page") << 3 << int(Qt::Key_PageUp) << 2;
    QTest::newRow("PgDown from the last wraps to the first") << 11 << int(Qt::Key_PageDown) << 0;
    QTest::newRow("PgUp from the first wraps to the last") << 0 << int(Qt::Key_PageUp) << 11;
}

void TestKeyboard::ctrlPageKeysStepAndWrap()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, expected);
    showPageAt(from);
    QTest::keyClick(window, Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(stack->currentIndex(), expected);
    QCOMPARE(group->checkedId(), expected);
}

void TestKeyboard::navigationButtonsNameTheirKey()
{
    const QStringList keys = {QStringLiteral("Ctrl+1"), QStringLiteral("Ctrl+2"), QStringLiteral("Ctrl+3"),
                              QStringLiteral("Ctrl+4"), QStringLiteral("Ctrl+5"), QStringLiteral("Ctrl+6"),
                              QStringLiteral("Ctrl+7"), QStringLiteral("Ctrl+8"), QStringLiteral("Ctrl+9"),
                              QStringLiteral("Ctrl+0"), QStringLiteral("Ctrl+-"), QStringLiteral("Ctrl+=")};
    for (int index = 0; index < keys.size(); ++index)
        QCOMPARE(group->button(index)->toolTip(), QStringLiteral("Сочетание клавиш: ") + keys[index]);
}

void TestKeyboard::ctrlQCloses()
{
    QVERIFY(window->isVisible());
    QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!window->isVisible());
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
