#include "CommandPageSupport.h"
#include "HopTableModel.h"
#include "NetworkIsolation.h"
#include "ProgramCommand.h"
#include "StyleSheet.h"
#include "TestFiles.h"
#include "TestWidgets.h"
#include "TracePage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace commandpage;
using namespace testsupport;

// Which route-trace program is found, what it is given, and real runs of the
// programs this system has.
class TestTracePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void traceArguments_data();
    void traceArguments();
    void locateProgram_data();
    void locateProgram();
    void fakeTracertGetsHopLimit();
    void realTraceroute();
    void realTracepath();
    void hopTableFollowsTheTrace();
    void switchShowsTableOrOutput();
    void tableShowsThePageMessages_data();
    void tableShowsThePageMessages();
    void switchShowsFocusInTheHouseLook();
    void endlessHopsKeepTheWindowAnswering_data();
    void endlessHopsKeepTheWindowAnswering();

private:
    QByteArray originalPath;
};

void TestTracePage::initTestCase()
{
    originalPath = qgetenv("PATH");
}

void TestTracePage::cleanup()
{
    qputenv("PATH", originalPath);
}

void TestTracePage::traceArguments_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");

    const QString host = QStringLiteral("127.0.0.1");
    QTest::newRow("path ending in tracert") << QStringLiteral("/opt/bin/tracert")
                                            << QStringList{QStringLiteral("-h"), QStringLiteral("30"), host};
    QTest::newRow("tracert with an extension") << QStringLiteral("C:/Windows/System32/tracert.exe")
                                               << QStringList{host};
    QTest::newRow("other letter case") << QStringLiteral("/opt/bin/TRACERT") << QStringList{host};
    QTest::newRow("traceroute") << QStringLiteral("/usr/sbin/traceroute") << QStringList{host};
    QTest::newRow("tracepath") << QStringLiteral("/usr/bin/tracepath") << QStringList{host};
}

void TestTracePage::traceArguments()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QCOMPARE(traceCommand(program, QStringLiteral("127.0.0.1")).arguments, arguments);
}

void TestTracePage::locateProgram_data()
{
    // Files to create, as "path/<name>" (on the search path) or "extra/<name>";
    // a trailing "-" makes one that is not executable.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("found");

    QTest::newRow("tracert before the others")
        << QStringList{QStringLiteral("path/traceroute"), QStringLiteral("path/tracert"), QStringLiteral("path/tracepath")}
        << QStringLiteral("path/tracert");
    QTest::newRow("traceroute before tracepath")
        << QStringList{QStringLiteral("path/tracepath"), QStringLiteral("path/traceroute")}
        << QStringLiteral("path/traceroute");
    QTest::newRow("tracepath alone") << QStringList{QStringLiteral("path/tracepath")} << QStringLiteral("path/tracepath");
    QTest::newRow("extra folder before the next name")
        << QStringList{QStringLiteral("path/tracepath"), QStringLiteral("extra/traceroute")}
        << QStringLiteral("extra/traceroute");
    QTest::newRow("search path before the extra folder")
        << QStringList{QStringLiteral("path/traceroute"), QStringLiteral("extra/traceroute")}
        << QStringLiteral("path/traceroute");
    QTest::newRow("not executable is passed over")
        << QStringList{QStringLiteral("path/traceroute-"), QStringLiteral("path/tracepath")}
        << QStringLiteral("path/tracepath");
    QTest::newRow("none") << QStringList() << QString();
}

void TestTracePage::locateProgram()
{
    QFETCH(QStringList, files);
    QFETCH(QString, found);
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("path")));
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("extra")));
    for (QString file : files) {
        const bool executable = !file.endsWith(QLatin1Char('-'));
        file.remove(QLatin1Char('-'));
        QFile f(root.filePath(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        if (executable)
            QVERIFY(f.setPermissions(f.permissions() | QFile::ExeOwner));
    }
    qputenv("PATH", root.filePath(QStringLiteral("path")).toLocal8Bit());
    const QString located = ::locateProgram(
        {QStringLiteral("tracert"), QStringLiteral("traceroute"), QStringLiteral("tracepath")},
        {root.filePath(QStringLiteral("extra"))});
    QCOMPARE(located, found.isEmpty() ? QString() : root.filePath(found));
}

void TestTracePage::fakeTracertGetsHopLimit()
{
    QTemporaryDir dir;
    const QString tracert = dir.filePath(QStringLiteral("tracert"));
    QVERIFY(writeScript(tracert, "echo \"tracing with $*\"\n"));
    qputenv("PATH", dir.path().toLocal8Bit() + ':' + originalPath);

    TracePage page;
    QCOMPARE(page.program(), tracert);
    const Widgets w = widgetsOf(page);
    runAndWait(w, QStringLiteral(" 127.0.0.1 "));
    QCOMPARE(paragraphs(w.output),
             (QStringList{QStringLiteral("$ %1 -h 30 127.0.0.1").arg(tracert),
                          QStringLiteral("tracing with -h 30 127.0.0.1"), QString(), QString(), kFinishedOk}));

    // Looked up once: a program removed later is still tried, and fails to start.
    QVERIFY(QFile::remove(tracert));
    qputenv("PATH", originalPath);
    runAndWait(w, QStringLiteral("127.0.0.1"));
    const QStringList lines = paragraphs(w.output);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.first(), QStringLiteral("$ %1 -h 30 127.0.0.1").arg(tracert));
    QVERIFY(lines.last().startsWith(QStringLiteral("⚠ ")));
}

void TestTracePage::realTraceroute()
{
    TracePage page;
    const QString path = page.program();
    QVERIFY2(path.endsWith(QStringLiteral("/traceroute")), qPrintable(path));
    const Widgets w = widgetsOf(page);
    runAndWait(w, QStringLiteral("127.0.0.1"));
    const QStringList lines = paragraphs(w.output);
    QCOMPARE(lines.first(), QStringLiteral("$ %1 127.0.0.1").arg(path));
    QCOMPARE(lines.last(), kFinishedOk);
    QVERIFY(lines.mid(1).join(QLatin1Char('\n')).contains(QStringLiteral("127.0.0.1")));
}

void TestTracePage::realTracepath()
{
    const QString path = QStandardPaths::findExecutable(QStringLiteral("tracepath"));
    QVERIFY(!path.isEmpty());
    QTemporaryDir dir;
    // Found as the last resort when neither of the others is anywhere.
    qputenv("PATH", dir.path().toLocal8Bit());
    QVERIFY(QFile::link(path, dir.filePath(QStringLiteral("tracepath"))));
    const QString located = ::locateProgram(
        {QStringLiteral("tracert"), QStringLiteral("traceroute"), QStringLiteral("tracepath")}, {});
    QCOMPARE(located, dir.filePath(QStringLiteral("tracepath")));

    FixedProgramPage page(located);
    const Widgets w = widgetsOf(page);
    runAndWait(w, QStringLiteral("127.0.0.1"));
    const QStringList lines = paragraphs(w.output);
    QCOMPARE(lines.first(), QStringLiteral("$ %1 127.0.0.1").arg(located));
    QCOMPARE(lines.last(), kFinishedOk);
    QVERIFY(lines.size() > 3);
}

// The hops read from the output stand in a table under it: a capture of a
// Russian tracert through a fake, then a real traceroute of loopback.
void TestTracePage::hopTableFollowsTheTrace()
{
    QTemporaryDir dir;
    const QString capture = QStringLiteral(ZELVARIX_TEST_DATA "/tracert-ru-hops.txt");
    QVERIFY(writeScript(dir.filePath(QStringLiteral("tracert")),
                        QStringLiteral("cat '%1'\n").arg(capture).toUtf8()));
    qputenv("PATH", dir.path().toLocal8Bit() + ':' + originalPath);

    TracePage page;
    auto *table = page.findChild<QTableView *>(QStringLiteral("hopTable"));
    QVERIFY(table && table->model());
    QAbstractItemModel *model = table->model();
    QCOMPARE(model->rowCount(), 0);
    const Widgets w = widgetsOf(page);
    runAndWait(w, QStringLiteral("127.0.0.1"));

    QFile file(capture);
    QVERIFY(file.open(QIODevice::ReadOnly));
    TraceHopReader reader;
    reader.feed(QString::fromUtf8(file.readAll()));
    reader.finish();
    const QVector<TraceHop> &hops = reader.hops();
    QVERIFY(hops.size() > 2);
    QCOMPARE(model->rowCount(), hops.size());
    for (int row = 0; row < hops.size(); ++row) {
        QCOMPARE(model->index(row, 0).data().toString(), QString::number(hops.at(row).number));
        QCOMPARE(model->index(row, 1).data().toString(), traceHopNode(hops.at(row)));
    }
    QVERIFY(model->index(hops.size() - 1, 0).data(HopTableModel::ReachedRole).toBool());

    // A real traceroute of loopback: one hop, the target.
    qputenv("PATH", originalPath);
    TracePage real;
    auto *realModel = real.findChild<QTableView *>(QStringLiteral("hopTable"))->model();
    runAndWait(widgetsOf(real), QStringLiteral("127.0.0.1"));
    QCOMPARE(realModel->rowCount(), 1);
    QCOMPARE(realModel->index(0, 2).data().toString(), QStringLiteral("127.0.0.1"));
    QVERIFY(realModel->index(0, 0).data(HopTableModel::ReachedRole).toBool());
}

// A fake traceroute prints the first hops of a capture with a silent hop, then
// waits for the test before printing the rest: the table fills in mid-trace
// while the hidden raw output keeps every line, and the switch shows either.
void TestTracePage::switchShowsTableOrOutput()
{
    QTemporaryDir dir;
    const QString capture = QStringLiteral(ZELVARIX_TEST_DATA "/traceroute-silent-hop.txt");
    const QString go = dir.filePath(QStringLiteral("go"));
    QVERIFY(writeScript(dir.filePath(QStringLiteral("traceroute")),
                        QStringLiteral("head -n 3 '%1'\n"
                                       "while [ ! -e '%2' ]; do sleep 0.05; done\n"
                                       "tail -n +4 '%1'\n").arg(capture, go).toUtf8()));
    qputenv("PATH", dir.path().toLocal8Bit() + ':' + originalPath);

    // Among other pages, shown after the window was: as in the window.
    QStackedWidget pages;
    pages.addWidget(new QWidget);
    auto *tracePage = new TracePage;
    TracePage &page = *tracePage;
    pages.addWidget(tracePage);
    pages.setStyleSheet(applicationStyleSheet());
    pages.resize(820, 580);
    pages.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pages));
    pages.setCurrentWidget(tracePage);
    auto *table = page.findChild<QTableView *>(QStringLiteral("hopTable"));
    auto *tableButton = page.findChild<QAbstractButton *>(QStringLiteral("hopViewTable"));
    auto *outputButton = page.findChild<QAbstractButton *>(QStringLiteral("hopViewOutput"));
    const Widgets w = widgetsOf(page);
    QVERIFY(table && tableButton && outputButton && w.output);
    QCOMPARE(tableButton->text(), QStringLiteral("Таблица"));
    QCOMPARE(outputButton->text(), QStringLiteral("Вывод"));
    // The table comes first, and is shown, in the output area's place.
    QVERIFY(tableButton->x() < outputButton->x());
    QVERIFY(tableButton->isChecked() && !outputButton->isChecked());
    QVERIFY(table->isVisible());
    QVERIFY(!w.output->isVisible());
    QVERIFY(tableButton->geometry().bottom() < table->geometry().top());

    w.input->setText(QStringLiteral("10.91.4.2"));
    QTest::mouseClick(w.button, Qt::LeftButton);
    QAbstractItemModel *model = table->model();
    QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), 2, kRunMs);
    QVERIFY(!w.button->isEnabled());
    QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("gw.office.test"));
    QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral("нет ответа"));
    QCOMPARE(model->index(1, 3).data().toString(), QStringLiteral("*"));
    QVERIFY(!model->index(0, 0).data(HopTableModel::ReachedRole).toBool());
    QTRY_VERIFY(w.output->toPlainText().contains(QStringLiteral(" 2  * * *")));
    // Mid-trace, the address and the times stand whole beside the name,
    // which takes the rest.
    for (int column : {2, 3, 4, 5}) {
        const QModelIndex cell = model->index(0, column);
        const int needed = table->fontMetrics().horizontalAdvance(cell.data().toString());
        QTRY_VERIFY2_WITH_TIMEOUT(table->visualRect(cell).width() > needed,
                                  qPrintable(QStringLiteral("column %1: %2 px for %3 px of text")
                                                 .arg(column).arg(table->visualRect(cell).width()).arg(needed)),
                                  1000);
    }

    // Switched while the trace runs: the output, then the table again.
    QTest::mouseClick(outputButton, Qt::LeftButton);
    QVERIFY(outputButton->isChecked() && !tableButton->isChecked());
    QVERIFY(w.output->isVisible());
    QVERIFY(!table->isVisible());
    QVERIFY(outputButton->geometry().bottom() < w.output->geometry().top());
    QTest::mouseClick(tableButton, Qt::LeftButton);
    QVERIFY(table->isVisible());
    QVERIFY(!w.output->isVisible());

    QVERIFY(writeFile(go, QByteArray()));
    QTRY_VERIFY_WITH_TIMEOUT(w.button->isEnabled(), kRunMs);
    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(model->index(3, 1).data().toString(), QStringLiteral("www.site.test"));
    QVERIFY(model->index(3, 0).data(HopTableModel::ReachedRole).toBool());
    QVERIFY(!model->index(2, 0).data(HopTableModel::ReachedRole).toBool());
    // Every line streamed into the hidden output, the finish line last.
    QFile file(capture);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString shown = w.output->toPlainText();
    for (const QByteArray &line : file.readAll().split('\n'))
        QVERIFY2(shown.contains(QString::fromUtf8(line)), line.constData());
    QCOMPARE(paragraphs(w.output).last(), kFinishedOk);
}

namespace {

// Hides this system's traceroute behind an empty file, in the test's own
// mount namespace only, so that a fake tracepath is found, or nothing.
// Empty when done; otherwise why not.
QString hideSystemTraceroute()
{
    const QString isolation = networkIsolationProblem();
    if (!isolation.isEmpty())
        return isolation; // not in the namespaces run-with-test-dns.sh makes
    for (const QString &path : {QStringLiteral("/usr/sbin/traceroute"), QStringLiteral("/usr/bin/traceroute")}) {
        if (QFile::exists(path)
            && QProcess::execute(QStringLiteral("mount"), {QStringLiteral("--bind"), QStringLiteral("/dev/null"), path}) != 0)
            return QStringLiteral("cannot hide ") + path;
    }
    return {};
}

void showSystemTraceroute()
{
    for (const QString &path : {QStringLiteral("/usr/sbin/traceroute"), QStringLiteral("/usr/bin/traceroute")})
        QProcess::execute(QStringLiteral("umount"), {path});
}

} // namespace

void TestTracePage::tableShowsThePageMessages_data()
{
    QTest::addColumn<QString>("program"); // the fake put on the path, or none
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("ran");

    // A fake that prints a capture of the program's words and exits as the program does.
    const auto printing = [](const char *capture, int code) {
        return QStringLiteral("cat '%1/%2'\nexit %3\n").arg(QStringLiteral(ZELVARIX_TEST_DATA), QLatin1String(capture)).arg(code).toUtf8();
    };
    QTest::newRow("empty host") << QString() << QByteArray() << QStringLiteral("  ")
                                << QStringLiteral("⚠ Укажите адрес.") << false;
    QTest::newRow("host read as an option") << QString() << QByteArray() << QStringLiteral("-f")
                                            << QStringLiteral("⚠ Некорректный адрес.") << false;
    QTest::newRow("no trace program at all") << QStringLiteral("none") << QByteArray()
                                             << QStringLiteral("127.0.0.1")
                                             << QStringLiteral("⚠ Исполняемый файл не найден.") << false;
    QTest::newRow("program that cannot start") << QStringLiteral("traceroute") << QByteArray("#!/no/such/shell\n")
                                               << QStringLiteral("127.0.0.1") << QStringLiteral("⚠ ") << true;
    QTest::newRow("traceroute, unknown name")
        << QStringLiteral("traceroute") << printing("traceroute-unknown-host.txt", 2)
        << QStringLiteral("nosuch.zelvarix.test") << QStringLiteral("⚠ Узел не найден: nosuch.zelvarix.test") << true;
    QTest::newRow("traceroute ru, Cyrillic name")
        << QStringLiteral("traceroute") << printing("traceroute-unknown-host-ru.txt", 2)
        << QStringLiteral("пример.invalid") << QStringLiteral("⚠ Узел не найден: пример.invalid") << true;
    QTest::newRow("tracepath, unknown name")
        << QStringLiteral("tracepath") << printing("tracepath-unknown-host.txt", 1)
        << QStringLiteral("nosuch.zelvarix.test") << QStringLiteral("⚠ Узел не найден: nosuch.zelvarix.test") << true;
    QTest::newRow("tracepath ru, no DNS server")
        << QStringLiteral("tracepath") << printing("tracepath-resolver-down-ru.txt", 1)
        << QStringLiteral("example.invalid")
        << QStringLiteral("⚠ Не удалось найти узел: example.invalid (DNS-сервер не отвечает)") << true;
    QTest::newRow("tracert ru, unknown name")
        << QStringLiteral("tracert") << printing("tracert-ru-unknown-host.txt", 1)
        << QStringLiteral("example.invalid") << QStringLiteral("⚠ Узел не найден: example.invalid") << true;
}

// The table, shown first, hides the output; whatever the page says stands
// above it: a refused host, a missing program, a start error, and a name that
// does not resolve, read from the program's own words. The output keeps its lines.
void TestTracePage::tableShowsThePageMessages()
{
    QFETCH(QString, program);
    QFETCH(QByteArray, body);
    QFETCH(QString, host);
    QFETCH(QString, message);
    QFETCH(bool, ran);

    QTemporaryDir dir;
    auto shown = qScopeGuard([] { showSystemTraceroute(); });
    if (program == QLatin1String("none") || program == QLatin1String("tracepath")) {
        const QString hidden = hideSystemTraceroute();
        if (!hidden.isEmpty())
            QFAIL(qPrintable(hidden));
    }
    if (program == QLatin1String("none"))
        qputenv("PATH", dir.path().toLocal8Bit());
    else if (!program.isEmpty())
        QVERIFY(writeExecutable(dir.filePath(program), body.startsWith("#!") ? body : "#!/bin/sh\n" + body));
    if (!program.isEmpty() && program != QLatin1String("none"))
        qputenv("PATH", dir.path().toLocal8Bit() + ':' + originalPath);

    TracePage page;
    if (!program.isEmpty() && program != QLatin1String("none"))
        QCOMPARE(page.program(), dir.filePath(program));
    page.setStyleSheet(applicationStyleSheet());
    page.resize(820, 580);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *label = page.findChild<QLabel *>(QStringLiteral("traceMessage"));
    auto *table = page.findChild<QTableView *>(QStringLiteral("hopTable"));
    auto *outputButton = page.findChild<QAbstractButton *>(QStringLiteral("hopViewOutput"));
    auto *tableButton = page.findChild<QAbstractButton *>(QStringLiteral("hopViewTable"));
    const Widgets w = widgetsOf(page);
    QVERIFY(label && table && outputButton && tableButton);
    QVERIFY(!label->isVisible());

    w.input->setText(host);
    QTest::mouseClick(w.button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w.button->isEnabled(), kRunMs);
    QTRY_VERIFY(label->isVisible());
    QVERIFY2(label->text().startsWith(message), qPrintable(label->text()));
    if (message == QLatin1String("⚠ "))
        QVERIFY(label->text().size() > 2);
    QVERIFY(table->isVisible());
    QVERIFY(label->geometry().bottom() < table->geometry().top());
    QCOMPARE(table->model()->rowCount(), 0);

    // The output keeps the program's lines and the page's, as before.
    QTest::mouseClick(outputButton, Qt::LeftButton);
    QVERIFY(!label->isVisible());
    const QStringList lines = paragraphs(w.output);
    if (!ran) {
        QCOMPARE(lines, QStringList{message});
    } else if (message.size() > 2) {
        QVERIFY(lines.first().startsWith(QStringLiteral("$ ")));
        QVERIFY(!lines.contains(message));
        QVERIFY2(lines.last().startsWith(QStringLiteral("— Завершено (код ")), qPrintable(lines.last()));
        QVERIFY2(lines.join(u'\n').contains(host + QStringLiteral(": ")) || lines.join(u'\n').contains(host + u'.'),
                 qPrintable(lines.join(u'|')));
    }
    QTest::mouseClick(tableButton, Qt::LeftButton);
    QVERIFY(label->isVisible());

    // The next run starts with no message of the last.
    if (ran && message.size() > 2) {
        QVERIFY(writeScript(dir.filePath(program), "sleep 5\n"));
        w.input->setText(QStringLiteral("127.0.0.1"));
        QTest::mouseClick(w.button, Qt::LeftButton);
        QVERIFY(!label->isVisible());
        QVERIFY(label->text().isEmpty());
        QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("secondaryButton")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(w.button->isEnabled(), kRunMs);
    }
}

// The view switch marks the focus with a frame of the house's focus blue,
// distinct from a taken choice's, and draws no dotted rectangle inside.
void TestTracePage::switchShowsFocusInTheHouseLook()
{
    // The Windows style draws the dotted rectangle that the rule must keep out.
    const QString original = QApplication::style()->name();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QCOMPARE(QApplication::style()->name().toLower(), QStringLiteral("windows"));
    auto restore = qScopeGuard([original] { QApplication::setStyle(QStyleFactory::create(original)); });
    QWidget window;
    window.setStyleSheet(applicationStyleSheet());
    auto *layout = new QVBoxLayout(&window);
    auto *page = new TracePage;
    layout->addWidget(page);
    window.resize(820, 580);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *tableButton = page->findChild<QPushButton *>(QStringLiteral("hopViewTable"));
    auto *outputButton = page->findChild<QPushButton *>(QStringLiteral("hopViewOutput"));
    QVERIFY(tableButton && outputButton);

    const QColor focusFrame(0x1f, 0x4f, 0xb0);
    for (QPushButton *button : {tableButton, outputButton}) {
        window.setFocus();
        QTRY_VERIFY(!button->hasFocus());
        const QImage plain = button->grab().toImage();
        button->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(button->hasFocus());
        const QImage focused = button->grab().toImage();
        QCOMPARE(focused.size(), plain.size());
        const int middle = focused.height() / 2;
        QCOMPARE(focused.pixelColor(1, middle), focusFrame);
        QCOMPARE(focused.pixelColor(focused.width() - 2, middle), focusFrame);
        QVERIFY(plain.pixelColor(1, middle) != focusFrame);
        // Inside the frame the focus changes nothing: no rectangle around the text.
        const int w = focused.width();
        const int h = focused.height();
        for (int y = 3; y < h - 3; ++y) {
            for (int x = 3; x < w - 3; ++x) {
                const bool corner = (x < 7 || x >= w - 7) && (y < 7 || y >= h - 7);
                if (!corner && focused.pixel(x, y) != plain.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("%1 at %2,%3 with the focus, %4 without")
                                         .arg(focused.pixelColor(x, y).name()).arg(x).arg(y)
                                         .arg(plain.pixelColor(x, y).name())));
            }
        }
    }
}

// A `tracert` that floods the page with hop lines: hops 1 and 2 by turns,
// 200 000 lines at once, or every hop number 1 … 255 over and over, 10 200
// lines. The table keeps one row per hop, updated in place, memory stays
// flat, and the window never works 50 ms without handling events. Before,
// each line was a row: the window froze for over 300 ms and memory grew by
// over 100 MB; the wrapping numbers stalled it for 51–106 ms.
void TestTracePage::endlessHopsKeepTheWindowAnswering_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("lastAddress"); // a hop keeps the address it first had
    QTest::newRow("200000 lines of hops 1 and 2")
        << QByteArray("awk 'BEGIN { for (i = 0; i < 100000; i++) {"
                      " print \"  1    <1 ms    <1 ms    <1 ms  10.91.1.1\";"
                      " print \"  2     1 ms     2 ms     3 ms  10.91.2.2\" } }'\n")
        << 2 << QStringLiteral("10.91.2.2");
    QTest::newRow("hops 1 to 255 forty times over")
        << QByteArray("awk 'BEGIN { for (i = 0; i < 40; i++) for (h = 1; h <= 255; h++)"
                      " printf \"%3d     1 ms     2 ms     3 ms  10.92.%d.%d\\n\", h, i, h }'\n")
        << 255 << QStringLiteral("10.92.0.255");
}

void TestTracePage::endlessHopsKeepTheWindowAnswering()
{
    QFETCH(QByteArray, script);
    QFETCH(int, rows);
    QFETCH(QString, lastAddress);
    QTemporaryDir dir;
    QVERIFY(writeScript(dir.filePath(QStringLiteral("tracert")), script));
    qputenv("PATH", dir.path().toLocal8Bit() + ':' + originalPath);

    QStackedWidget pages;
    auto *page = new TracePage;
    pages.addWidget(page);
    pages.setStyleSheet(applicationStyleSheet());
    pages.resize(820, 580);
    pages.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pages));
    const Widgets w = widgetsOf(*page);
    auto *table = page->findChild<QTableView *>(QStringLiteral("hopTable"));
    QVERIFY(table);
    int mostRows = 0;
    connect(table->model(), &QAbstractItemModel::rowsInserted, this,
            [&] { mostRows = std::max(mostRows, table->model()->rowCount()); });

    const qint64 before = residentBytes();
    w.input->setText(QStringLiteral("127.0.0.1"));
    const std::optional<MeasuredRun> run = runMeasured(w, 60000);
    QVERIFY(run);
    const qint64 total = run->totalMs;
    const qint64 longestStall = run->longestStallMs;
    const qint64 longestBusy = run->longestBusyMs;
    const qint64 growth = (residentBytes() - before) / 1024;
    qInfo("%s: read in %lld ms, longest stall %lld ms (%lld ms of the window's own work), "
          "memory %lld KiB more", QTest::currentDataTag(), total, longestStall, longestBusy, growth);

    QCOMPARE(table->model()->rowCount(), rows);
    QCOMPARE(mostRows, rows);
    QCOMPARE(table->model()->index(rows - 1, 2).data().toString(), lastAddress);
    QCOMPARE(paragraphs(w.output).last(), kFinishedOk);
    // The window's own work between two turns stays under 50 ms; on the clock
    // a machine shared with other work may add its own delays.
    QVERIFY2(longestBusy < kOwnWorkMs, qPrintable(QString::number(longestBusy)));
    QVERIFY2(longestStall < kTurnMs, qPrintable(QString::number(longestStall)));
#ifndef __SANITIZE_ADDRESS__
    QVERIFY2(growth < 30 * 1024, qPrintable(QString::number(growth)));
#endif
}

QTEST_MAIN(TestTracePage)
#include "tst_tracepage.moc"
