#include "PingSummary.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

QString fixture(const QString &name)
{
    QFile f(QStringLiteral(ZELVARIX_TEST_DATA "/") + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return QString::fromUtf8(f.readAll());
}

const QString kDash = QStringLiteral("—");
const QString kUp = QStringLiteral("🟢 Доступен");
const QString kDown = QStringLiteral("🔴 Недоступен");

} // namespace

// Readable failure messages for whole summaries.
char *toString(const PingSummary &s)
{
    return QTest::toString(QStringLiteral("sent %1, received %2, loss %3, average %4, parsed %5")
                               .arg(s.sent).arg(s.received).arg(s.loss).arg(s.average).arg(s.parsed));
}

class TestPingSummary : public QObject
{
    Q_OBJECT

private slots:
    void fixtures_data();
    void fixtures();
    void linuxSummaryLine_data();
    void linuxSummaryLine();
    void plainSummariesReadAsBefore();
    void windowsReplyLines_data();
    void windowsReplyLines();
    void lossArithmetic_data();
    void lossArithmetic();
    void reportTexts_data();
    void reportTexts();
    void reportHtmlFillsSixPlaceholdersInOnePass();
    void failureReasons_data();
    void failureReasons();
};

void TestPingSummary::fixtures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("average");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("loss");

    auto row = [](const char *name, const char *file, const QString &verdict, const QString &average,
                  const QString &sent, const QString &received, const QString &loss) {
        QTest::newRow(name) << QString::fromLatin1(file) << verdict << average << sent << received << loss;
    };
    row("linux, all replies", "linux-all-replies.txt", kUp, "0.05", "10", "10", "0");
    row("linux, 3 of 10 lost", "linux-partial-loss.txt", kUp, "23.33", "10", "7", "30");
    row("linux, +3 errors in the summary", "linux-errors.txt", kUp, "31.40", "10", "7", "30");
    row("linux, +5 errors and 62.5% loss", "linux-errors-fractional-loss.txt", kUp, "40.37", "8", "3", "62");
    row("linux, all lost", "linux-all-lost.txt", kDown, kDash, "10", "0", "100");
    row("linux, unknown host", "linux-unknown-host.txt", kDown, kDash, kDash, kDash, kDash);
    row("windows en, all replies", "windows-en-all-replies.txt", kUp, "23.00", "10", "10", "0");
    row("windows en, <1ms replies", "windows-en-loopback.txt", kUp, "0.00", "10", "10", "0");
    row("windows en, 3 of 10 timed out", "windows-en-some-timed-out.txt", kUp, "23.00", "10", "7", "30");
    row("windows en, all timed out", "windows-en-all-timed-out.txt", kDown, kDash, "10", "0", kDash);
    row("windows en, destination unreachable", "windows-en-unreachable.txt", kDown, kDash, "10", "0", kDash);
    row("windows en, ttl expired", "windows-en-ttl-expired.txt", kDown, kDash, "10", "0", kDash);
    row("windows en, 4 echoes among unreachable", "windows-en-partly-unreachable.txt", kUp, "0.00", "10", "4", "60");
    row("windows en, host not found", "windows-en-host-not-found.txt", kDown, kDash, kDash, kDash, kDash);
    row("windows ru, all replies", "windows-ru-all-replies.txt", kUp, "23.00", "10", "10", "0");
    row("windows ru, <1ms replies", "windows-ru-loopback.txt", kUp, "0.00", "10", "10", "0");
    row("windows ru, 3 of 10 timed out", "windows-ru-some-timed-out.txt", kUp, "23.00", "10", "7", "30");
    row("windows ru, all timed out", "windows-ru-all-timed-out.txt", kDown, kDash, "10", "0", kDash);
    row("windows ru, destination unreachable", "windows-ru-unreachable.txt", kDown, kDash, "10", "0", kDash);
    row("windows ru, host not found", "windows-ru-host-not-found.txt", kDown, kDash, kDash, kDash, kDash);
}

void TestPingSummary::fixtures()
{
    QFETCH(QString, file);
    QFETCH(QString, verdict);
    QFETCH(QString, average);
    QFETCH(QString, sent);
    QFETCH(QString, received);
    QFETCH(QString, loss);

    const PingReport r = describePing(parsePingOutput(fixture(file)));
    QCOMPARE(r.verdict, verdict);
    QVERIFY(pingReportHtml(r).startsWith(QStringLiteral("<div style='font-size:17pt; font-weight:600; color:%1;'>")
                                             .arg(verdict == kUp ? QStringLiteral("#2e7d32") : QStringLiteral("#c62828"))));
    QCOMPARE(r.available, verdict == kUp);
    QCOMPARE(r.average, average);
    QCOMPARE(r.sent, sent);
    QCOMPARE(r.received, received);
    QCOMPARE(r.loss, loss);
}

// Summary lines with what they must give; the time line is left out.
void TestPingSummary::linuxSummaryLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<PingSummary>("expected");

    auto row = [](const char *name, const char *line, int sent, int received, int loss, bool parsed) {
        PingSummary s;
        s.sent = sent;
        s.received = received;
        s.loss = loss;
        s.parsed = parsed;
        QTest::newRow(name) << QString::fromUtf8(line) << s;
    };
    row("plain", "10 packets transmitted, 10 received, 0% packet loss, time 9009ms", 10, 10, 0, true);
    row("leading blanks", "   4 packets transmitted, 1 received, 75% packet loss", 4, 1, 75, true);
    row("duplicates", "10 packets transmitted, 10 received, +2 duplicates, 0% packet loss, time 9011ms",
        10, 10, 0, true);
    row("errors", "10 packets transmitted, 7 received, +3 errors, 30% packet loss, time 9011ms", 10, 7, 30, true);
    row("one error", "3 packets transmitted, 2 received, +1 errors, 33.3333% packet loss", 3, 2, 33, true);
    row("duplicates and errors",
        "10 packets transmitted, 6 received, +1 duplicates, +4 errors, 40% packet loss", 10, 6, 40, true);
    row("corrupted", "10 packets transmitted, 9 received, +1 corrupted, 10% packet loss", 10, 9, 10, true);
    row("decimal loss", "8 packets transmitted, 3 received, 62.5% packet loss", 8, 3, 62, true);
    row("decimal loss rounds down", "3 packets transmitted, 1 received, 66.6667% packet loss", 3, 1, 66, true);
    row("count beyond int reads as 0", "99999999999 packets transmitted, 0 received, 100% packet loss",
        0, 0, 100, true);
    // Neither a Linux summary nor a Windows line: not read at all.
    row("unknown extra group", "10 packets transmitted, 7 received, +3 lost, 30% packet loss", 10, 0, -1, false);
    row("not at a line start", "x 10 packets transmitted, 10 received, 0% packet loss", 10, 0, -1, false);
}

void TestPingSummary::linuxSummaryLine()
{
    QFETCH(QString, line);
    QFETCH(PingSummary, expected);
    QCOMPARE(parsePingOutput(QStringLiteral("PING h (h) 56(84) bytes of data.\n\n") + line + '\n'), expected);
}

// Every output that the plain summary pattern reads must give the same
// figures as before the error and decimal forms were accepted.
void TestPingSummary::plainSummariesReadAsBefore()
{
    const QRegularExpression plain(
        QStringLiteral("^\\s*(\\d+)\\s+packets transmitted,\\s*(\\d+)\\s+received,\\s*(\\d+)%\\s+packet loss"),
        QRegularExpression::MultilineOption);
    const QStringList outputs = {
        fixture(QStringLiteral("linux-all-replies.txt")),
        fixture(QStringLiteral("linux-partial-loss.txt")),
        fixture(QStringLiteral("linux-all-lost.txt")),
        QStringLiteral("1 packets transmitted, 1 received, 0% packet loss\n"
                       "2 packets transmitted, 0 received, +2 errors, 100% packet loss\n"),
        QStringLiteral("\t5 packets transmitted,3 received,40%   packet loss\r\n"),
        QStringLiteral("10 packets transmitted, 10 received, 0% packet loss\n"
                       "10 packets transmitted, 0 received, 100% packet loss\n"),
    };
    for (const QString &out : outputs) {
        const QRegularExpressionMatch m = plain.match(out);
        QVERIFY(m.hasMatch());
        const PingSummary s = parsePingOutput(out);
        QVERIFY(s.parsed);
        QCOMPARE(s.sent, m.captured(1).toInt());
        QCOMPARE(s.received, m.captured(2).toInt());
        QCOMPARE(s.loss, m.captured(3).toInt());
    }
}

void TestPingSummary::windowsReplyLines_data()
{
    QTest::addColumn<QString>("out");
    QTest::addColumn<int>("received");

    QTest::newRow("upper case wording and time")
        << QStringLiteral("REPLY FROM 127.0.0.1: BYTES=32 TIME<1MS TTL=128\r\nSent = 1\r\n") << 1;
    QTest::newRow("russian, capitalised time")
        << QStringLiteral("ОТВЕТ ОТ 127.0.0.1: число байт=32 Время=5мс TTL=128\r\n") << 1;
    QTest::newRow("time on the next line does not count")
        << QStringLiteral("Reply from 198.51.100.1: Destination host unreachable.\r\ntime=5ms\r\n") << 0;
    QTest::newRow("russian ttl expired")
        << QStringLiteral("Ответ от 198.51.100.1: Превышен срок жизни (TTL) при передаче пакета.\r\n") << 0;
    QTest::newRow("english wording inside a word")
        << QStringLiteral("Xreply from 127.0.0.1: time=1ms\r\n") << 0;
    QTest::newRow("russian wording inside a word")
        << QStringLiteral("Ответ отправлен 127.0.0.1: время=1мс\r\nОтвет от 127.0.0.1: время=1мс\r\n") << 1;
    QTest::newRow("last line without a line end")
        << QStringLiteral("Reply from 127.0.0.1: bytes=32 time=2ms TTL=128") << 1;
}

void TestPingSummary::windowsReplyLines()
{
    QFETCH(QString, out);
    QFETCH(int, received);
    QCOMPARE(parsePingOutput(out).received, received);
}

void TestPingSummary::lossArithmetic_data()
{
    QTest::addColumn<int>("sent");
    QTest::addColumn<int>("replies");
    QTest::addColumn<int>("loss");

    QTest::newRow("7 of 10") << 10 << 7 << 30;
    QTest::newRow("1 of 3 rounds half up") << 3 << 1 << 67;
    QTest::newRow("2 of 3 rounds down") << 3 << 2 << 33;
    QTest::newRow("1 of 8, exact half") << 8 << 1 << 88;
    QTest::newRow("sent 0") << 0 << 4 << 0;
    QTest::newRow("more replies than sent") << 4 << 6 << 0;
    QTest::newRow("far more replies than sent") << 1 << 100000000 << 0;
    QTest::newRow("none of 10") << 10 << 0 << 100;
}

void TestPingSummary::lossArithmetic()
{
    QFETCH(int, sent);
    QFETCH(int, replies);
    QFETCH(int, loss);
    QCOMPARE(lossPercent(sent, replies), loss);
}

void TestPingSummary::reportTexts_data()
{
    QTest::addColumn<QString>("out");
    QTest::addColumn<PingSummary>("summary");

    auto summary = [](int sent, int received, int loss, double average, bool parsed) {
        PingSummary s;
        s.sent = sent;
        s.received = received;
        s.loss = loss;
        s.average = average;
        s.parsed = parsed;
        return s;
    };
    QTest::newRow("windows, no sent line means 10")
        << QStringLiteral("Reply from 127.0.0.1: bytes=32 time=4ms TTL=128\r\n") << summary(10, 1, 90, -1.0, true);
    QTest::newRow("windows, sent 0 with replies")
        << QStringLiteral("Reply from 127.0.0.1: time=4ms\r\nSent = 0\r\n") << summary(0, 1, 0, -1.0, true);
    QTest::newRow("windows, 1 of 3")
        << QStringLiteral("Reply from 127.0.0.1: time=4ms\r\nSent = 3, Average = 4.5ms\r\n")
        << summary(3, 1, 67, 4.5, true);
    QTest::newRow("linux time line without a summary")
        << QStringLiteral("rtt min/avg/max/mdev = 1.000/2.345/3.000/0.100 ms\n") << summary(10, 0, -1, 2.345, false);
    QTest::newRow("windows average replaces a linux time line")
        << QStringLiteral("rtt min/avg/max/mdev = 1/2/3/0 ms\nAverage = 7ms\nSent = 2\n") << summary(2, 0, -1, 7.0, true);
    QTest::newRow("undecodable reply wording does not match")
        << QString::fromUtf8("\xef\xbf\xbd\xef\xbf\xbd \xef\xbf\xbd\xef 127.0.0.1: time=1ms\r\n")
        << summary(10, 0, -1, -1.0, false);
}

void TestPingSummary::reportTexts()
{
    QFETCH(QString, out);
    QFETCH(PingSummary, summary);
    QCOMPARE(parsePingOutput(out), summary);
}

void TestPingSummary::reportHtmlFillsSixPlaceholdersInOnePass()
{
    // Each placeholder filled with its own name gives back the template itself,
    // which a placeholder-by-placeholder fill would not. The colour is the
    // builder's own: green for an available host.
    PingReport echo;
    echo.available = true;
    echo.verdict = QStringLiteral("%2");
    echo.average = QStringLiteral("%3");
    echo.sent = QStringLiteral("%4");
    echo.received = QStringLiteral("%5");
    echo.loss = QStringLiteral("%6");
    const QString tpl = pingReportHtml(echo);
    QCOMPARE(tpl.size(), 479);
    QVERIFY(tpl.startsWith(QStringLiteral("<div style='font-size:17pt; font-weight:600; color:#2e7d32;'>%2</div>")));
    QVERIFY(tpl.endsWith(QStringLiteral("Потеря пакетов:</td><td>%6%</td></tr></table>")));

    const QString html = pingReportHtml(describePing(PingSummary{}));
    QVERIFY(html.contains(QStringLiteral("color:#c62828;'>🔴 Недоступен</div>")));
    QVERIFY(html.contains(QStringLiteral("Средний ping:</td><td>— ms</td>")));
    QVERIFY(html.contains(QStringLiteral("Отправлено пакетов:</td><td>—</td>")));
    QVERIFY(html.contains(QStringLiteral("Получено пакетов:</td><td>—</td>")));
    QVERIFY(html.contains(QStringLiteral("Потеря пакетов:</td><td>—%</td>")));
}

void TestPingSummary::failureReasons_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("reason");

    const QString notFound = QStringLiteral("Узел не найден");
    const QString network = QStringLiteral("Сеть недоступна");
    const QString router = QStringLiteral("Узел недоступен: маршрутизатор не знает пути к нему");
    QTest::newRow("linux unknown host") << fixture(QStringLiteral("linux-unknown-host.txt")) << 2 << notFound;
    QTest::newRow("windows en host not found")
        << fixture(QStringLiteral("windows-en-host-not-found.txt")) << 1 << notFound;
    QTest::newRow("windows ru host not found")
        << fixture(QStringLiteral("windows-ru-host-not-found.txt")) << 1 << notFound;
    QTest::newRow("no resolver") << QStringLiteral("ping: example.org: Temporary failure in name resolution\n") << 2
                                 << QStringLiteral("Имя не удалось узнать: DNS-сервер не отвечает");
    QTest::newRow("linux no permission") << QStringLiteral("ping: socket: Operation not permitted\n") << 2
                                         << QStringLiteral("Нет разрешения на отправку ping-запросов");
    QTest::newRow("linux no route") << QStringLiteral("ping: connect: Network is unreachable\n") << 2 << network;
    QTest::newRow("windows general failure")
        << QStringLiteral("\r\nPinging 192.0.2.1 with 32 bytes of data:\r\nGeneral failure.\r\n") << 1 << network;
    QTest::newRow("windows en unreachable") << fixture(QStringLiteral("windows-en-unreachable.txt")) << 0 << router;
    QTest::newRow("windows ru unreachable") << fixture(QStringLiteral("windows-ru-unreachable.txt")) << 0 << router;
    QTest::newRow("ttl expired") << fixture(QStringLiteral("windows-en-ttl-expired.txt")) << 0
                                 << QStringLiteral("Пакеты не дошли: истекло их время жизни (TTL)");
    // Nothing more to say than the verdict: requests went unanswered.
    QTest::newRow("linux all lost") << fixture(QStringLiteral("linux-all-lost.txt")) << 1 << QString();
    QTest::newRow("windows all timed out") << fixture(QStringLiteral("windows-en-all-timed-out.txt")) << 1 << QString();
    QTest::newRow("silent, code 2") << QString() << 2 << QStringLiteral("Программа ping сообщила об ошибке (код 2)");
    QTest::newRow("did not exit normally") << QString() << -1 << QStringLiteral("Программа ping завершилась аварийно");
}

void TestPingSummary::failureReasons()
{
    QFETCH(QString, output);
    QFETCH(int, exitCode);
    QFETCH(QString, reason);
    QCOMPARE(pingFailureReason(output, exitCode), reason);
    QCOMPARE(pingReasonHtml(pingFailureReason(output, exitCode)).isEmpty(), reason.isEmpty());
}

QTEST_GUILESS_MAIN(TestPingSummary)
#include "tst_pingsummary.moc"
