#include "CommandPageSupport.h"
#include "HopTableModel.h"
#include "ProgramCommand.h"
#include "StyleSheet.h"
#include "TestFiles.h"
#include "TestWidgets.h"
#include "TracePage.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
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

QTEST_MAIN(TestTracePage)
#include "tst_tracepage.moc"
