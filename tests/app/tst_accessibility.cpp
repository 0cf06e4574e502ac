// Every page of the real window as assistive technology sees it through Qt's
// accessibility interface: a control the keyboard can reach, and every gauge,
// must say what it is, and a label that names a field must lead to it.
#include "MainWindow.h"
#include "Page.h"
#include "PageList.h"

#include <QAccessible>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>

namespace {

// A line that finds a nameless control in the code: its class, object name
// and the text around it.
QString describe(const QWidget *widget)
{
    return QStringLiteral("%1 \"%2\" in %3")
        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(),
             QString::fromLatin1(widget->parentWidget() ? widget->parentWidget()->metaObject()->className() : "-"));
}

// Parts of a spin box, a list or a text area, which speak through their owner.
bool insideCompositeControl(const QWidget *widget, const QWidget *page)
{
    for (const QWidget *p = widget->parentWidget(); p && p != page; p = p->parentWidget()) {
        if (p->inherits("QAbstractSpinBox") || p->inherits("QAbstractScrollArea") || p->inherits("QComboBox"))
            return true;
    }
    return false;
}

bool needsName(QAccessibleInterface *iface, const QWidget *widget)
{
    if (iface->role() == QAccessible::ProgressBar)
        return true;
    // Parts of a composite control (the spin box's inner field) are reached
    // through their owner, which is checked itself.
    return widget->focusPolicy() != Qt::NoFocus && widget->isEnabledTo(nullptr)
        && widget->objectName() != QLatin1String("qt_spinbox_lineedit");
}

// Walks the accessible tree below `iface` and lists what fails.
void walk(QAccessibleInterface *iface, QStringList &nameless, QList<const QWidget *> &seen, int depth = 0)
{
    if (!iface || depth > 64)
        return;
    if (auto *widget = qobject_cast<const QWidget *>(iface->object())) {
        seen.append(widget);
        if (needsName(iface, widget) && iface->text(QAccessible::Name).trimmed().isEmpty())
            nameless << describe(widget);
        // A list's pop-up speaks through the list itself.
        if (widget->inherits("QComboBox"))
            return;
    }
    for (int i = 0; i < iface->childCount(); ++i)
        walk(iface->child(i), nameless, seen, depth + 1);
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyControlHasAName_data();
    void everyControlHasAName();
    void fieldLabelsAreBuddies_data();
    void fieldLabelsAreBuddies();
    void namesOfTheDesignedControls_data();
    void namesOfTheDesignedControls();

private:
    void addPageRows();

    MainWindow window;
    QStackedWidget *stack = nullptr;
};

void TestAccessibility::initTestCase()
{
    populateMainWindow(window);
    stack = window.findChild<QStackedWidget *>();
    QCOMPARE(stack->count(), 12);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

void TestAccessibility::addPageRows()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < stack->count(); ++i)
        QTest::newRow(qPrintable(static_cast<Page *>(stack->widget(i))->title())) << i;
}

void TestAccessibility::everyControlHasAName_data()
{
    addPageRows();
}

void TestAccessibility::everyControlHasAName()
{
    QFETCH(int, index);
    QWidget *page = stack->widget(index);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(page);
    QVERIFY(iface);
    QStringList nameless;
    QList<const QWidget *> seen;
    walk(iface, nameless, seen);
    QVERIFY2(nameless.isEmpty(), qPrintable(QStringLiteral("without an accessible name: ") + nameless.join(QStringLiteral("; "))));

    // The walk reached every control of the page: none is hidden from it.
    for (QWidget *w : page->findChildren<QWidget *>()) {
        if (w->focusPolicy() != Qt::NoFocus && !seen.contains(w) && !insideCompositeControl(w, page))
            QFAIL(qPrintable(QStringLiteral("not reached by the accessibility walk: ") + describe(w)));
    }
}

void TestAccessibility::fieldLabelsAreBuddies_data()
{
    addPageRows();
}

// A plain label ending in a colon names the field beside it.
void TestAccessibility::fieldLabelsAreBuddies()
{
    QFETCH(int, index);
    for (QLabel *label : stack->widget(index)->findChildren<QLabel *>()) {
        if (label->textFormat() == Qt::RichText || !label->text().trimmed().endsWith(QLatin1Char(':')))
            continue;
        QWidget *buddy = label->buddy();
        QVERIFY2(buddy, qPrintable(QStringLiteral("label without buddy: ") + label->text()));
        // The field is then announced with the label's words.
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(buddy);
        QVERIFY(!iface->text(QAccessible::Name).isEmpty());
    }
}

void TestAccessibility::namesOfTheDesignedControls_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("name");
    QTest::newRow("site check address") << 0 << "addressEdit" << "QLineEdit" << "Адрес сайта";
    QTest::newRow("site check result") << 0 << "resultLabel" << "QLabel" << "Результат проверки";
    QTest::newRow("ping output") << 1 << "output" << "QPlainTextEdit" << "Вывод программы";
    QTest::newRow("DNS record type") << 2 << "" << "QComboBox" << "Тип записи";
    QTest::newRow("port number") << 4 << "" << "QSpinBox" << "Порт";
    QTest::newRow("CPU gauge") << 6 << "progressBar" << "QProgressBar" << "Загрузка процессора, процентов";
    QTest::newRow("CPU history graph") << 6 << "historyGraph" << "HistoryGraph"
                                       << "График загрузки процессора за 60 секунд";
    QTest::newRow("CPU per-processor bars") << 6 << "processorBars" << "ProcessorBars"
                                            << "Загрузка каждого логического процессора";
    QTest::newRow("memory gauge") << 7 << "progressBar" << "QProgressBar" << "Занятая память, процентов";
    QTest::newRow("memory history graph") << 7 << "historyGraph" << "HistoryGraph"
                                          << "График использования памяти и файла подкачки за 60 секунд";
    QTest::newRow("disk table") << 8 << "" << "QTableWidget" << "Диски";
    QTest::newRow("hash result") << 9 << "hashResult" << "QLineEdit" << "Контрольная сумма";
    QTest::newRow("password length") << 10 << "lengthSpin" << "QSpinBox" << "Длина пароля";
    QTest::newRow("Base64 encode, read without its arrow") << 11 << "primaryButton" << "QPushButton" << "Кодировать";
}

void TestAccessibility::namesOfTheDesignedControls()
{
    QFETCH(int, index);
    QFETCH(QString, objectName);
    QFETCH(QString, className);
    QFETCH(QString, name);
    QWidget *found = nullptr;
    for (QWidget *w : stack->widget(index)->findChildren<QWidget *>()) {
        if (w->inherits(qPrintable(className)) && (objectName.isEmpty() || w->objectName() == objectName)) {
            found = w;
            break;
        }
    }
    QVERIFY(found);
    // What Windows reads as the name. On Linux a list announces its current
    // item as its name instead, so the interface is only asked for a name.
    QCOMPARE(found->accessibleName(), name);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(found);
    QVERIFY(iface);
    QVERIFY(!iface->text(QAccessible::Name).isEmpty());
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
