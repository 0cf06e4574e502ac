// What a careless or hostile user can type or paste into the network pages.
// Every row states what the page must show, proves the input field still holds
// the text as it was typed, and that the window kept reacting meanwhile.
// Runs in the private network namespace: names resolve only against the test
// zone on loopback, and no packet can leave the machine.
#include "DnsPage.h"
#include "NetworkIsolation.h"
#include "NetworkPage.h"
#include "PingPage.h"
#include "ProgramCommand.h"
#include "PortPage.h"
#include "Robustness.h"
#include "TracePage.h"
#include "TestFiles.h"
#include "TestWidgets.h"

#include <QComboBox>
#include <QDir>
#include <QDnsLookup>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QUdpSocket>

using namespace testsupport;

namespace {

constexpr int kRunMs = 30000;
constexpr int kFloodLines = 100000;
constexpr int kMaxParagraphs = 2000;
// Names under slow.test are forwarded here, where nothing ever answers.
constexpr quint16 kSilentResolverPort = 5354;

const QString kBadHost = QStringLiteral("Некорректный адрес.");
const QString kUnavailable = QStringLiteral("🔴 Недоступен");
const QString kAvailable = QStringLiteral("🟢 Доступен");
const QString kClosed = QStringLiteral("🔴 Порт закрыт или недоступен");
const QString kOpen = QStringLiteral("🟢 Порт открыт\nСоединение установлено.");

QString longHost()
{
    return QString(10000, QLatin1Char('a'));
}

// A host typed into a page that starts a program. `argument` is what the
// program must receive as its last argument; a null one means that no program
// may start. `succeeds`: the real program reaches the host and exits with 0.
// `flood`: the stand-in prints that many lines instead of running the program.
struct HostRow
{
    const char *name;
    QString typed;
    QString argument;
    bool succeeds;
    int flood;
};

QList<HostRow> hostRows()
{
    return {
        {"markup tags", QStringLiteral("<b>x</b>"), QStringLiteral("<b>x</b>"), false, 0},
        {"html entity", QStringLiteral("&amp;"), QStringLiteral("&amp;"), false, 0},
        {"leading dash, flood option", QStringLiteral("-f"), QString(), false, 0},
        {"leading dash after blanks", QStringLiteral("  -s 65000 127.0.0.1"), QString(), false, 0},
        {"embedded newline stays one argument", QStringLiteral("127.0.0.1\n-f"), QStringLiteral("127.0.0.1\n-f"), false, 0},
        {"NUL character inside", QStringLiteral("127.0.0.1") + nul() + QStringLiteral("-f"), QString(), false, 0},
        {"10 000 characters", longHost(), longHost(), false, 0},
        {"non-ASCII name that resolves", QStringLiteral("пример.zelvarix.test"), QStringLiteral("пример.zelvarix.test"), true, 0},
        {"IPv6 literal with blanks around", QStringLiteral("  ::1  "), QStringLiteral("::1"), true, 0},
        {"IPv6 literal in brackets", QStringLiteral("[::1]"), QStringLiteral("[::1]"), false, 0},
        {"output flood of 100 000 lines", QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1"), true, kFloodLines},
    };
}

// Stand-in placed before the real program on PATH: it records the arguments it
// got, each ended by a NUL byte, then either floods its output or hands over
// to the real program with the same arguments.
QByteArray recordingProgram(const QString &realProgram)
{
    return "#!/bin/sh\n"
           "printf '%s\\0' \"$@\" > \"$ZELVARIX_ARGV_LOG\"\n"
           "echo started >> \"$ZELVARIX_ARGV_LOG.starts\"\n"
           "if [ -n \"$ZELVARIX_FLOOD_LINES\" ]; then seq 1 \"$ZELVARIX_FLOOD_LINES\"; exit 0; fi\n"
           "exec '" + realProgram.toLocal8Bit() + "' \"$@\"\n";
}

} // namespace

class TestBadInputNetwork : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void siteCheck_data();
    void siteCheck();
    void commandPages_data();
    void commandPages();
    void dnsQuery_data();
    void dnsQuery();
    void portCheck_data();
    void portCheck();
    void startedTwiceQuickly_data();
    void startedTwiceQuickly();

private:
    // The arguments the last started program received; empty when none started.
    QStringList recordedArguments() const;

    QTemporaryDir scratch;
    QString argvLog;
    QByteArray originalPath;
    QUdpSocket silentResolver;
};

void TestBadInputNetwork::initTestCase()
{
    const QString problem = networkIsolationProblem();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY(silentResolver.bind(QHostAddress::LocalHost, kSilentResolverPort));
    QVERIFY(scratch.isValid());

    const QString ping = QStandardPaths::findExecutable(QStringLiteral("ping"));
    const QString traceroute = QStandardPaths::findExecutable(
        QStringLiteral("traceroute"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    QVERIFY(!ping.isEmpty());
    QVERIFY(!traceroute.isEmpty());

    const QString bin = scratch.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(bin));
    QVERIFY(writeExecutable(bin + QStringLiteral("/ping"), recordingProgram(ping)));
    QVERIFY(writeExecutable(bin + QStringLiteral("/traceroute"), recordingProgram(traceroute)));
    originalPath = qgetenv("PATH");
    qputenv("PATH", bin.toLocal8Bit() + ':' + originalPath);
    argvLog = scratch.filePath(QStringLiteral("argv"));
    qputenv("ZELVARIX_ARGV_LOG", argvLog.toLocal8Bit());
}

void TestBadInputNetwork::init()
{
    QFile::remove(argvLog);
    QFile::remove(argvLog + QStringLiteral(".starts"));
    qunsetenv("ZELVARIX_FLOOD_LINES");
}

void TestBadInputNetwork::cleanup()
{
    qunsetenv("ZELVARIX_FLOOD_LINES");
}

QStringList TestBadInputNetwork::recordedArguments() const
{
    QFile f(argvLog);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList args;
    const QByteArrayList parts = f.readAll().split('\0');
    for (qsizetype i = 0; i + 1 < parts.size(); ++i)
        args << QString::fromLocal8Bit(parts.at(i));
    return args;
}

void TestBadInputNetwork::siteCheck_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<int>("flood");
    for (const HostRow &h : hostRows())
        QTest::newRow(h.name) << h.typed << h.argument << h.succeeds << h.flood;
}

void TestBadInputNetwork::siteCheck()
{
    QFETCH(QString, typed);
    QFETCH(QString, argument);
    QFETCH(bool, succeeds);
    QFETCH(int, flood);
    if (flood)
        qputenv("ZELVARIX_FLOOD_LINES", QByteArray::number(flood));
    // A flood holds no summary of replies.
    const bool reachable = succeeds && !flood;

    NetworkPage page;
    auto *edit = page.findChild<QLineEdit *>(QStringLiteral("addressEdit"));
    auto *button = page.findChild<QPushButton *>(QStringLiteral("primaryButton"));
    auto *result = page.findChild<QLabel *>(QStringLiteral("resultLabel"));
    QVERIFY(edit && button && result);

    const QString held = paste(edit, typed);
    QCOMPARE(held, typed);
    Heartbeat heartbeat;
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled() && edit->isEnabled(), kRunMs);

    if (argument.isNull()) {
        QCOMPARE(result->text(), QStringLiteral("<span style='color:#c62828; font-size:12pt;'>%1</span>").arg(kBadHost));
        QCOMPARE(recordedArguments(), QStringList());
    } else {
        QCOMPARE(recordedArguments(),
                 (QStringList{QStringLiteral("-c"), QStringLiteral("10"), QStringLiteral("-W"), QStringLiteral("1"), argument}));
        QVERIFY2(shownText(result->text()).startsWith(reachable ? kAvailable : kUnavailable),
                 qPrintable(result->text()));
    }
    QCOMPARE(edit->text(), held);
    QVERIFY2(heartbeat.longestStallMs() <= kResponsiveMs,
             qPrintable(QStringLiteral("the window stalled for %1 ms").arg(heartbeat.longestStallMs())));
}

void TestBadInputNetwork::commandPages_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<int>("flood");

    for (const char *page : {"ping", "trace"})
        for (const HostRow &h : hostRows())
            QTest::addRow("%s: %s", page, h.name)
                << QString::fromLatin1(page) << h.typed << h.argument << h.succeeds << h.flood;
}

void TestBadInputNetwork::commandPages()
{
    QFETCH(QString, page);
    QFETCH(QString, typed);
    QFETCH(QString, argument);
    QFETCH(bool, succeeds);
    QFETCH(int, flood);
    if (flood)
        qputenv("ZELVARIX_FLOOD_LINES", QByteArray::number(flood));

    std::unique_ptr<CommandPage> p;
    QStringList expectedArguments;
    if (page == QLatin1String("ping")) {
        p = std::make_unique<PingPage>();
        expectedArguments = QStringList{QStringLiteral("-O"), QStringLiteral("-c"), QStringLiteral("10"), QStringLiteral("-W"), QStringLiteral("1"), argument};
    } else {
        p = std::make_unique<TracePage>();
        expectedArguments = QStringList{argument};
    }
    auto *edit = p->findChild<QLineEdit *>(QStringLiteral("input"));
    auto *button = p->findChild<QPushButton *>(QStringLiteral("primaryButton"));
    auto *output = p->findChild<QPlainTextEdit *>(QStringLiteral("output"));
    QVERIFY(edit && button && output);
    QVERIFY(p->command(QStringLiteral("127.0.0.1")).program.startsWith(scratch.path()));

    const QString held = paste(edit, typed);
    QCOMPARE(held, typed);
    Heartbeat heartbeat;
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled() && edit->isEnabled(), kRunMs);
    const QStringList lines = paragraphs(output);

    if (argument.isNull()) {
        QCOMPARE(lines, QStringList{QStringLiteral("⚠ ") + kBadHost});
        QCOMPARE(recordedArguments(), QStringList());
    } else {
        QCOMPARE(recordedArguments(), expectedArguments);
        const QString finish = QStringLiteral("— Завершено (код %1) —");
        if (succeeds)
            QCOMPARE(lines.last(), finish.arg(0));
        else
            QVERIFY2(lines.last().startsWith(finish.section(QLatin1Char('%'), 0, 0)) && lines.last() != finish.arg(0),
                     qPrintable(lines.last()));
        if (flood) {
            // Only the newest paragraphs remain, the flood's last lines among them.
            QCOMPARE(lines.size(), kMaxParagraphs);
            QVERIFY(!lines.contains(QStringLiteral("1")));
            const qsizetype last = lines.indexOf(QString::number(flood));
            QVERIFY(last > 0);
            QCOMPARE(lines.at(last - 1), QString::number(flood - 1));
        } else {
            const QString echo = QStringLiteral("$ %1 %2").arg(p->command(QStringLiteral("127.0.0.1")).program, expectedArguments.join(QLatin1Char(' ')));
            QVERIFY2(output->toPlainText().startsWith(echo), qPrintable(lines.first()));
        }
    }
    QCOMPARE(edit->text(), held);
    QVERIFY2(heartbeat.longestStallMs() <= kResponsiveMs,
             qPrintable(QStringLiteral("the window stalled for %1 ms").arg(heartbeat.longestStallMs())));
}

void TestBadInputNetwork::dnsQuery_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("type"); // index in the type selector
    QTest::addColumn<QString>("answer"); // the record line, or empty when the lookup must fail

    QTest::newRow("markup tags") << QStringLiteral("<b>x</b>") << 0 << QString();
    QTest::newRow("html entity") << QStringLiteral("&amp;") << 0 << QString();
    QTest::newRow("leading dash") << QStringLiteral("-f") << 0 << QString();
    QTest::newRow("embedded newline") << QStringLiteral("x.zelvarix.test\ny") << 0 << QString();
    QTest::newRow("NUL character inside")
        << QStringLiteral("xn--e1afmkfd.zelvarix.test") + nul() + QStringLiteral("x") << 0 << QString();
    QTest::newRow("10 000 characters") << longHost() << 0 << QString();
    QTest::newRow("non-ASCII name") << QStringLiteral("пример.zelvarix.test") << 0 << QStringLiteral("A  127.0.0.20");
    QTest::newRow("IPv6 literal") << QStringLiteral("::1") << 1 << QString();
    QTest::newRow("IPv6 literal in brackets") << QStringLiteral("[::1]") << 1 << QString();
}

void TestBadInputNetwork::dnsQuery()
{
    QFETCH(QString, typed);
    QFETCH(int, type);
    QFETCH(QString, answer);

    DnsPage page;
    auto *edit = page.findChild<QLineEdit *>(QStringLiteral("input"));
    auto *button = page.findChild<QPushButton *>(QStringLiteral("primaryButton"));
    auto *output = page.findChild<QPlainTextEdit *>(QStringLiteral("output"));
    auto *types = page.findChild<QComboBox *>();
    QVERIFY(edit && button && output && types);
    types->setCurrentIndex(type);

    const QString held = paste(edit, typed);
    QCOMPARE(held, typed);
    Heartbeat heartbeat;
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), kRunMs);

    // The domain shows as plain text, exactly as trimmed.
    const QString header = QStringLiteral("Запрос %1 %2 ...").arg(types->currentText(), typed.trimmed());
    const QString text = output->toPlainText();
    QVERIFY2(text.startsWith(header + QLatin1Char('\n')), qPrintable(text.left(200)));
    const QString rest = text.mid(header.size() + 1);
    if (answer.isEmpty()) {
        QVERIFY2(rest.startsWith(QStringLiteral("⚠ ")) && !rest.contains(QLatin1Char('\n')), qPrintable(rest));
    } else {
        QCOMPARE(rest, answer + QStringLiteral("\n\n— Готово —"));
    }
    QCOMPARE(edit->text(), held);
    QVERIFY2(heartbeat.longestStallMs() <= kResponsiveMs,
             qPrintable(QStringLiteral("the window stalled for %1 ms").arg(heartbeat.longestStallMs())));
}

void TestBadInputNetwork::portCheck_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("portKeys"); // typed into the port field; empty: the listening port
    QTest::addColumn<int>("port"); // the port the check uses; 0: the listening port
    QTest::addColumn<QString>("outcome"); // what the result area shows
    QTest::addColumn<bool>("starts"); // a connection attempt begins

    // Qt says "Host not found", which the heading says already.
    const QString notFound = QStringLiteral("🔴 Узел не найден\nПроверьте, правильно ли написано имя.");
    const QString refused = kClosed + QStringLiteral("\nСоединение отклонено.");

    QTest::newRow("markup tags") << QStringLiteral("<b>x</b>") << QString() << 0 << notFound << true;
    QTest::newRow("html entity") << QStringLiteral("&amp;") << QString() << 0 << notFound << true;
    QTest::newRow("leading dash") << QStringLiteral("-f") << QString() << 0 << notFound << true;
    QTest::newRow("embedded newline") << QStringLiteral("127.0.0.1\nx") << QString() << 0 << notFound << true;
    QTest::newRow("NUL character inside") << QStringLiteral("127.0.0.1") + nul() + QStringLiteral("x")
                                          << QString() << 0 << kClosed + QStringLiteral("\nНекорректный адрес.") << false;
    QTest::newRow("10 000 characters") << longHost() << QString() << 0 << notFound << true;
    QTest::newRow("non-ASCII name that resolves") << QStringLiteral("пример.zelvarix.test") << QString() << 0 << kOpen << true;
    QTest::newRow("IPv6 literal") << QStringLiteral("::1") << QString() << 0 << kOpen << true;
    QTest::newRow("IPv6 literal in brackets") << QStringLiteral("[::1]") << QString() << 0 << notFound << true;
    QTest::newRow("blanks around") << QStringLiteral("  127.0.0.1  ") << QString() << 0 << kOpen << true;
    QTest::newRow("lowest port") << QStringLiteral("127.0.0.1") << QStringLiteral("1") << 1 << refused << true;
    QTest::newRow("highest port") << QStringLiteral("127.0.0.1") << QStringLiteral("65535") << 65535 << refused << true;
    QTest::newRow("port 0 is not taken") << QStringLiteral("127.0.0.1") << QStringLiteral("0") << 80 << refused << true;
    QTest::newRow("port 65536 loses its last digit")
        << QStringLiteral("127.0.0.1") << QStringLiteral("65536") << 6553 << refused << true;
    QTest::newRow("minus sign is not taken") << QStringLiteral("127.0.0.1") << QStringLiteral("-7") << 7 << refused << true;
    QTest::newRow("letters are not taken") << QStringLiteral("127.0.0.1") << QStringLiteral("8x0") << 80 << refused << true;
}

void TestBadInputNetwork::portCheck()
{
    QFETCH(QString, typed);
    QFETCH(QString, portKeys);
    QFETCH(int, port);
    QFETCH(QString, outcome);
    QFETCH(bool, starts);

    QTcpServer listener;
    QVERIFY(listener.listen(QHostAddress::Any));
    if (port == 0)
        port = listener.serverPort();
    if (portKeys.isEmpty())
        portKeys = QString::number(listener.serverPort());

    PortPage page;
    auto *edit = page.findChild<QLineEdit *>(QStringLiteral("input"));
    auto *button = page.findChild<QPushButton *>(QStringLiteral("primaryButton"));
    auto *result = page.findChild<QLabel *>(QStringLiteral("resultLabel"));
    auto *portSpin = page.findChild<QSpinBox *>();
    QVERIFY(edit && button && result && portSpin);

    const QString held = paste(edit, typed);
    QCOMPARE(held, typed);
    portSpin->selectAll();
    QTest::keyClicks(portSpin, portKeys);
    QTest::keyClick(portSpin, Qt::Key_Tab);
    QCOMPARE(portSpin->value(), port);

    Heartbeat heartbeat;
    QTest::mouseClick(button, Qt::LeftButton);
    // The busy line shows the host literally, whatever markup it holds; as
    // rich text, a line break in it shows as a blank.
    QCOMPARE(!button->isEnabled(), starts);
    const QString shownHost = typed.trimmed().replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (starts)
        QCOMPARE(shownText(result->text()), QStringLiteral("⏳ Проверка %1:%2 ...").arg(shownHost).arg(port));
    QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), kRunMs);
    QCOMPARE(shownText(result->text()), outcome);
    QCOMPARE(edit->text(), held);
    QVERIFY2(heartbeat.longestStallMs() <= kResponsiveMs,
             qPrintable(QStringLiteral("the window stalled for %1 ms").arg(heartbeat.longestStallMs())));
}


namespace {

// What the window system delivers for a double click: a click, then a second
// press that arrives as a double-click event.
void doubleClick(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton);
    QTest::mouseDClick(widget, Qt::LeftButton);
}

} // namespace

void TestBadInputNetwork::startedTwiceQuickly_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("starts"); // programs started, DNS lookups made or connections tried

    // The first click disables the button, so a double click starts the work once.
    for (const char *page : {"site", "ping", "trace", "dns", "port"})
        QTest::addRow("%s: double click", page) << QString::fromLatin1(page) << QStringLiteral("double click") << 1;
    // Enter does nothing on the site check, command and port pages; on the DNS
    // page the second query supersedes the first, whose result is never shown.
    for (const char *page : {"site", "ping", "trace", "port"})
        QTest::addRow("%s: Enter twice", page) << QString::fromLatin1(page) << QStringLiteral("Enter twice") << 0;
    QTest::newRow("dns: Enter twice") << QStringLiteral("dns") << QStringLiteral("Enter twice") << 2;
    // Stop pressed twice ends the one program once.
    for (const char *page : {"ping", "trace"})
        QTest::addRow("%s: Stop double click", page) << QString::fromLatin1(page) << QStringLiteral("Stop double click") << 1;
}

void TestBadInputNetwork::startedTwiceQuickly()
{
    QFETCH(QString, page);
    QFETCH(QString, gesture);
    QFETCH(int, starts);

    // A short stand-in output, unless a real program must run long enough to be stopped.
    if (gesture != QLatin1String("Stop double click"))
        qputenv("ZELVARIX_FLOOD_LINES", "3");
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    std::unique_ptr<Page> p;
    if (page == QLatin1String("site"))
        p = std::make_unique<NetworkPage>();
    else if (page == QLatin1String("ping"))
        p = std::make_unique<PingPage>();
    else if (page == QLatin1String("trace"))
        p = std::make_unique<TracePage>();
    else if (page == QLatin1String("dns"))
        p = std::make_unique<DnsPage>();
    else
        p = std::make_unique<PortPage>();
    auto *edit = p->findChild<QLineEdit *>(page == QLatin1String("site") ? QStringLiteral("addressEdit")
                                                                         : QStringLiteral("input"));
    auto *button = p->findChild<QPushButton *>(QStringLiteral("primaryButton"));
    QVERIFY(edit && button);
    if (auto *port = p->findChild<QSpinBox *>())
        port->setValue(server.serverPort());
    edit->setText(page == QLatin1String("dns") ? QStringLiteral("пример.zelvarix.test") : QStringLiteral("127.0.0.1"));
    const auto idle = [&] { return button->isEnabled() && edit->isEnabled(); };

    Heartbeat heartbeat;
    if (gesture == QLatin1String("Enter twice")) {
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClick(edit, Qt::Key_Return);
    } else {
        doubleClick(button);
    }
    if (gesture == QLatin1String("Stop double click")) {
        auto *stop = p->findChild<QPushButton *>(QStringLiteral("secondaryButton"));
        QVERIFY(stop && stop->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(argvLog), kRunMs);
        doubleClick(stop);
    }
    int made = 0;
    if (page == QLatin1String("dns")) {
        made = int(p->findChildren<QDnsLookup *>().size());
    } else if (page == QLatin1String("port")) {
        QTRY_VERIFY_WITH_TIMEOUT(idle(), kRunMs);
        while (server.hasPendingConnections() || server.waitForNewConnection(200))
            if (QTcpSocket *accepted = server.nextPendingConnection())
                ++made, delete accepted;
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(idle(), kRunMs);
        QFile startLog(argvLog + QStringLiteral(".starts"));
        if (startLog.open(QIODevice::ReadOnly))
            made = int(startLog.readAll().count('\n'));
    }
    QCOMPARE(made, starts);

    // No page is left disabled, and what it shows is one run's outcome.
    QTRY_VERIFY_WITH_TIMEOUT(idle(), kRunMs);
    if (auto *output = p->findChild<QPlainTextEdit *>(QStringLiteral("output"))) {
        const QString text = output->toPlainText();
        // A run ends once: by itself, or stopped, which is all a stopped run says.
        const qsizetype endings = page == QLatin1String("dns")
                                      ? text.count(QStringLiteral("— Готово —"))
                                      : text.count(QStringLiteral("— Завершено"))
                                            + text.count(QStringLiteral("— Остановлено пользователем —"));
        QCOMPARE(endings, qsizetype(qMin(starts, 1)));
    }
    QVERIFY2(heartbeat.longestStallMs() <= kResponsiveMs,
             qPrintable(QStringLiteral("the window stalled for %1 ms").arg(heartbeat.longestStallMs())));
}

QTEST_MAIN(TestBadInputNetwork)
#include "tst_badinput_network.moc"
