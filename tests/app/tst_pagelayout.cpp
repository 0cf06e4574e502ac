// Every page of the real window, laid out as a user sees it: long texts
// wrap or shorten instead of widening the window, the heading sits tight
// above what follows it at every window size, the least window fits a low
// screen, and work starting or ending moves no control.
#include "HashPage.h"
#include "DesignWindow.h"
#include "MainWindow.h"
#include "Page.h"
#include "PageList.h"
#include "TestFiles.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QCryptographicHash>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// 150 Cyrillic letters without a space, as a long file name may be.
QString longName()
{
    return QStringLiteral("ОченьДлинноеИмяФайла").repeated(8).left(150);
}

QString describe(const QWidget *w)
{
    QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (const auto *label = qobject_cast<const QLabel *>(w); label && w->objectName().isEmpty())
        name += QStringLiteral(" «%1»").arg(label->text().left(30));
    return name;
}

} // namespace

class TestPageLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void longTextsKeepTheWindowSize_data();
    void longTextsKeepTheWindowSize();
    void headingSitsAboveWhatFollows_data();
    void headingSitsAboveWhatFollows();
    void leastSizeReachesEveryPage();
    void leastSizeFitsALowScreen();
    void hashPageKeepsItsPlace_data();
    void hashPageKeepsItsPlace();

private:
    void showPage(int index);
    void settle();
    [[nodiscard]] QSize windowLeast() const { return window.minimumSizeHint().expandedTo(window.minimumSize()); }

    MainWindow window;
    QStackedWidget *stack = nullptr;
};

void TestPageLayout::initTestCase()
{
    stack = showDesignWindow(window);
    QVERIFY2(stack, "the window did not show its twelve pages");
}

void TestPageLayout::showPage(int index)
{
    window.findChild<QButtonGroup *>()->button(index)->click();
    QCOMPARE(stack->currentIndex(), index);
    settle();
}

// The layout request climbs one widget per pass up to the window.
void TestPageLayout::settle()
{
    for (int pass = 0; pass < 6; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
}

void TestPageLayout::longTextsKeepTheWindowSize_data()
{
    QTest::addColumn<int>("index");
    // Captions and hints whose text is fixed, named by text or object name.
    QTest::addColumn<QStringList>("fixed");
    // Lines that still widen the window today, named by object name.
    QTest::addColumn<QString>("widening");
    const QStringList none;
    QTest::newRow("site check") << 0 << none << QString();
    QTest::newRow("ping") << 1 << none << QString();
    QTest::newRow("DNS") << 2 << QStringList{QStringLiteral("Сервер:")} << QString();
    QTest::newRow("trace") << 3 << none << QString();
    QTest::newRow("port check") << 4 << none << QString();
    QTest::newRow("system information") << 5 << none << QString();
    QTest::newRow("CPU") << 6 << none << QString();
    QTest::newRow("RAM") << 7 << none << QString();
    QTest::newRow("disks") << 8 << none << QString();
    QTest::newRow("file hash") << 9 << QStringList{QStringLiteral("Ожидаемый хеш:"), QStringLiteral("copiedNote")}
                               << QString();
    QTest::newRow("passwords") << 10
                               << QStringList{QStringLiteral("Длина:"), QStringLiteral("Стойкость:"),
                                              QStringLiteral("rangeHint"), QStringLiteral("strengthLabel")}
                               << QString();
    QTest::newRow("Base64") << 11 << none << QString();
}

// Every label and text field of the page in turn gets a long name, as status
// lines and results do after an operation on such a file.
void TestPageLayout::longTextsKeepTheWindowSize()
{
    QFETCH(int, index);
    QFETCH(QStringList, fixed);
    QFETCH(QString, widening);
    window.resize(820, 580);
    showPage(index);
    QWidget *page = stack->widget(index);
    QCOMPARE(window.size(), QSize(820, 580));
    const QString name = longName();

    // One at a time, the window put back after each, so that each is named alone.
    QStringList widened;
    const auto check = [&](const QString &what) {
        settle();
        const QSize least = windowLeast();
        if (least.width() > 820 || least.height() > 580 || window.size() != QSize(820, 580))
            widened << QStringLiteral("%1 (%2 × %3)").arg(what).arg(least.width()).arg(least.height());
    };
    const auto putBack = [&] {
        settle();
        window.resize(820, 580);
        settle();
    };
    // The heading and the fixed line under it never carry a name.
    for (QLabel *label : page->findChildren<QLabel *>()) {
        if (label->objectName() == QLatin1String("pageTitle") || label->objectName() == QLatin1String("description")
            || fixed.contains(label->objectName()) || fixed.contains(label->text()) || !label->isVisibleTo(page))
            continue;
        const QString before = label->text();
        const QString what = describe(label);
        label->setText(name);
        check(what);
        label->setText(before);
        putBack();
    }
    for (QLineEdit *edit : page->findChildren<QLineEdit *>()) {
        if (!edit->isVisibleTo(page))
            continue;
        const QString before = edit->text();
        edit->setText(name);
        check(describe(edit));
        edit->setText(before);
        putBack();
    }
    if (!widening.isEmpty())
        QEXPECT_FAIL("", qPrintable(QStringLiteral("an unbroken name still widens ") + widening), Continue);
    QVERIFY2(widened.isEmpty(), qPrintable(static_cast<Page *>(page)->title() + QStringLiteral(": ")
                                           + widened.join(QStringLiteral(", "))));
}

void TestPageLayout::headingSitsAboveWhatFollows_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QSize>("size");
    for (const QSize size : {QSize(820, 580), QSize(1366, 768), QSize(1920, 1040)})
        for (int i = 0; i < 12; ++i)
            QTest::addRow("page %d at %d×%d", i, size.width(), size.height()) << i << size;
}

// No room is handed out between the heading and the line under it: the gap is
// the layout's spacing, and neither of them is taller than its text.
void TestPageLayout::headingSitsAboveWhatFollows()
{
    QFETCH(int, index);
    QFETCH(QSize, size);
    window.resize(size);
    showPage(index);
    QTRY_COMPARE(window.size(), size);
    QWidget *page = stack->widget(index);
    auto *root = qobject_cast<QBoxLayout *>(page->layout());
    QVERIFY(root);
    auto *title = page->findChild<QLabel *>(QStringLiteral("pageTitle"));
    QVERIFY(title);
    QCOMPARE(root->itemAt(0)->widget(), title);
    // What follows may be a row holding the description.
    QLayoutItem *next = root->itemAt(1);
    QVERIFY(next);
    const QString where = static_cast<Page *>(page)->title();

    QStringList faults;
    if (title->height() != title->sizeHint().height())
        faults << QStringLiteral("the heading is %1 px tall for %2 of text").arg(title->height()).arg(title->sizeHint().height());
    const auto *description = page->findChild<QLabel *>(QStringLiteral("description"), Qt::FindDirectChildrenOnly);
    // Alone under the heading it is exactly as tall as its text; in a row
    // beside a button it is centred on the row, which is no stretch.
    if (description && description->isVisibleTo(page) && next->widget() == description) {
        const int wanted = description->hasHeightForWidth() ? description->heightForWidth(description->width())
                                                            : description->sizeHint().height();
        if (description->height() != wanted)
            faults << QStringLiteral("the description is %1 px tall for %2 of text").arg(description->height()).arg(wanted);
        if (description->geometry().top() != next->geometry().top())
            faults << QStringLiteral("the description starts %1 px down its row")
                          .arg(description->geometry().top() - next->geometry().top());
    }
    const int gap = next->geometry().top() - title->geometry().bottom() - 1;
    if (gap != root->spacing())
        faults << QStringLiteral("%1 px below the heading, spacing %2").arg(gap).arg(root->spacing());
    QVERIFY2(faults.isEmpty(), qPrintable(where + QStringLiteral(": ") + faults.join(QStringLiteral(", "))));
}

// Shrunk to its least size the window still shows every page whole, and the
// navigation scrolls each page's button into view as the keys reach it.
void TestPageLayout::leastSizeReachesEveryPage()
{
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    showPage(0);
    const QSize least = windowLeast();
    qInfo("least window size %d × %d", least.width(), least.height());
    window.resize(least);
    QTRY_COMPARE(window.size(), least);
    auto *group = window.findChild<QButtonGroup *>();
    const QWidget *viewport = window.findChild<QScrollArea *>()->viewport();

    for (int step = 1; step <= stack->count(); ++step) {
        QTest::keySequence(&window, QKeySequence(Qt::CTRL | Qt::Key_PageDown));
        const int index = step % stack->count();
        QCOMPARE(stack->currentIndex(), index);
        settle();
        QAbstractButton *button = group->button(index);
        QCOMPARE(QApplication::focusWidget(), button);
        const QRect shown(button->mapTo(viewport, QPoint(0, 0)), button->size());
        QVERIFY2(viewport->rect().contains(shown),
                 qPrintable(QStringLiteral("%1 at %2 in a %3 px panel").arg(button->text()).arg(shown.y()).arg(viewport->height())));
        QWidget *page = stack->widget(index);
        const QSize needed = page->minimumSizeHint().expandedTo(page->minimumSize());
        QVERIFY2(page->width() >= needed.width() && page->height() >= needed.height(),
                 qPrintable(QStringLiteral("%1 needs %2 × %3, has %4 × %5").arg(button->text()).arg(needed.width())
                                .arg(needed.height()).arg(page->width()).arg(page->height())));
    }
}

// A 1366 × 800 screen at 150 % keeps 910 × 506 logical pixels above a
// 40 px task bar, and Windows' frame takes 16 × 39 of them: the window at
// its least size, with every page laid out, must open within that.
// (CTest runs this suite once more with QT_SCALE_FACTOR=1.5.)
void TestPageLayout::leastSizeFitsALowScreen()
{
    for (int i = 0; i < stack->count(); ++i)
        showPage(i);
    const QSize least = windowLeast();
    const QSize free(910, 506);
    const QSize frame(16, 39);
    QVERIFY2(least.width() + frame.width() <= free.width() && least.height() + frame.height() <= free.height(),
             qPrintable(QStringLiteral("least %1 × %2 with its frame in %3 × %4 at scale %5")
                            .arg(least.width()).arg(least.height()).arg(free.width()).arg(free.height())
                            .arg(window.devicePixelRatioF())));
}

void TestPageLayout::hashPageKeepsItsPlace_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("cancel");
    // Files of zeros, which take no disk space.
    QTest::newRow("hashed to the end") << qint64(256) * 1024 * 1024 << false;
    QTest::newRow("cancelled") << qint64(4096) * 1024 * 1024 << true;
}

// The progress bar and "Отмена" come and go while every other control of the
// page keeps its place and size, and the window's least size stays.
void TestPageLayout::hashPageKeepsItsPlace()
{
    QFETCH(qint64, size);
    QFETCH(bool, cancel);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("zeros.bin"));
    QVERIFY(testsupport::makeSparseFile(path, size));

    window.resize(820, 580);
    showPage(9);
    auto *page = qobject_cast<HashPage *>(stack->widget(9));
    QVERIFY(page);
    auto *pathEdit = page->findChild<QLineEdit *>(QStringLiteral("input"));
    auto *hash = page->findChild<QPushButton *>(QStringLiteral("primaryButton"));
    auto *result = page->findChild<QLineEdit *>(QStringLiteral("hashResult"));
    auto *bar = page->findChild<QProgressBar *>(QStringLiteral("hashProgress"));
    QPushButton *cancelButton = nullptr;
    QList<QWidget *> watched;
    for (auto *button : page->findChildren<QPushButton *>()) {
        if (button->text() == QStringLiteral("Отмена"))
            cancelButton = button;
        else
            watched << button;
    }
    // Everything but the row the bar comes into, whose caption gives way to it.
    for (const char *name : {"input", "hashResult", "expectedHash", "hashVerdict"})
        watched << page->findChild<QWidget *>(QString::fromLatin1(name));
    watched << page->findChild<QComboBox *>() << page->findChild<QWidget *>(QStringLiteral("allAlgorithms"));
    QVERIFY(pathEdit && hash && result && bar && cancelButton && !watched.contains(nullptr));
    QCOMPARE(watched.size(), 11); // five buttons, four named controls, the algorithm and "Все алгоритмы"

    const auto places = [&] {
        QStringList list;
        for (const QWidget *w : watched)
            list << QStringLiteral("%1 %2,%3 %4×%5").arg(w->accessibleName()).arg(w->mapTo(page, QPoint(0, 0)).x())
                        .arg(w->mapTo(page, QPoint(0, 0)).y()).arg(w->width()).arg(w->height());
        return list;
    };
    const QStringList idle = places();
    const QSize idleLeast = windowLeast();

    pathEdit->setText(path);
    QStringList busy;
    QSize busyLeast;
    QRect barPlace;
    QTimer watch;
    watch.setInterval(0);
    connect(&watch, &QTimer::timeout, this, [&] {
        if (!bar->isVisible() || !cancelButton->isVisible())
            return;
        watch.stop();
        settle();
        busy = places();
        busyLeast = windowLeast();
        barPlace = QRect(bar->mapTo(page, QPoint(0, 0)), bar->size());
        if (cancel)
            cancelButton->click();
    });
    watch.start();
    QTest::mouseClick(hash, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(hash->isEnabled() && !bar->isVisible(), 60000);
    watch.stop();
    settle();
    QVERIFY2(!busy.isEmpty(), "the progress never showed");
    if (cancel) {
        QCOMPARE(result->text(), QStringLiteral("Вычисление отменено."));
    } else {
        QCryptographicHash zeros(QCryptographicHash::Sha256);
        const QByteArray mebibyte(1024 * 1024, '\0');
        for (qint64 done = 0; done < size; done += mebibyte.size())
            zeros.addData(mebibyte);
        QCOMPARE(result->text(), QString::fromLatin1(zeros.result().toHex()));
    }

    QCOMPARE(busy, idle);
    QCOMPARE(places(), idle);
    QCOMPARE(busyLeast, idleLeast);
    QCOMPARE(windowLeast(), idleLeast);
    // The bar had a place of its own, clear of the controls under it.
    QVERIFY(barPlace.height() > 0);
    const QWidget *expected = page->findChild<QWidget *>(QStringLiteral("expectedHash"));
    QVERIFY(barPlace.bottom() < expected->mapTo(page, QPoint(0, 0)).y());
}

QTEST_MAIN(TestPageLayout)
#include "tst_pagelayout.moc"
