#include "OutputFixture.h"
#include "PingStatistics.h"

#include <QTest>

#include <cmath>

namespace {

// "+" for a request that got a reply, "-" for a lost one, in order.
QString pattern(const std::vector<std::optional<double>> &latencies)
{
    QString text;
    for (const std::optional<double> &t : latencies)
        text += t ? u'+' : u'-';
    return text;
}

PingStatistics readAll(const QString &text, qsizetype pieceSize)
{
    PingStatisticsReader reader;
    for (qsizetype at = 0; at < text.size(); at += pieceSize)
        reader.feed(QStringView(text).mid(at, pieceSize));
    reader.finish();
    return reader.statistics();
}

PingStatistics readLines(const QStringList &lines)
{
    PingStatisticsReader reader;
    for (const QString &line : lines)
        reader.feed(line + u'\n');
    return reader.statistics();
}

constexpr double kNone = -1.0;

} // namespace

class TestPingStatistics : public QObject
{
    Q_OBJECT

private slots:
    void fixtures_data();
    void fixtures();
    void latenciesKeepTheirRequest_data();
    void latenciesKeepTheirRequest();
    void text_data();
    void text();
    void statusWhileRunning_data();
    void statusWhileRunning();
    void impossibleOutputIsBounded_data();
    void impossibleOutputIsBounded();
};

void TestPingStatistics::fixtures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("replies");
    QTest::addColumn<int>("loss");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("average");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("jitter");

    auto row = [](const char *name, const char *file, const char *replies, int loss, double minimum,
                  double average, double maximum, double jitter) {
        QTest::newRow(name) << QString::fromLatin1(file) << QString::fromLatin1(replies) << loss << minimum
                            << average << maximum << jitter;
    };
    row("linux, all replies", "linux-all-replies.txt", "++++++++++", 0, 0.030, 0.0482, 0.065, 0.067 / 9);
    row("linux, icmp_seq gaps", "linux-partial-loss.txt", "++-++-++-+", 30, 22.8, 163.3 / 7, 24.0, 3.4 / 6);
    row("linux, router errors in between", "linux-errors.txt", "+-++-+++-+", 30, 30.5, 31.4, 32.9, 5.9 / 6);
    row("linux, 62.5% lost", "linux-errors-fractional-loss.txt", "+--+-+--", 62, 40.1, 121.1 / 3, 40.6, 0.25);
    row("linux, all lost, known from the summary only", "linux-all-lost.txt", "----------", 100, kNone, kNone,
        kNone, kNone);
    row("linux, unknown host", "linux-unknown-host.txt", "", 0, kNone, kNone, kNone, kNone);
    row("linux -O, silent host, no answer yet nine times then the summary", "linux-silent-host.txt",
        "----------", 100, kNone, kNone, kNone, kNone);
    row("windows en, all replies", "windows-en-all-replies.txt", "++++++++++", 0, 22, 23, 25, 11.0 / 9);
    row("windows ru, all replies", "windows-ru-all-replies.txt", "++++++++++", 0, 22, 23, 25, 11.0 / 9);
    row("windows en, <1ms as 0", "windows-en-loopback.txt", "++++++++++", 0, 0, 0, 0, 0);
    row("windows ru, <1мс as 0", "windows-ru-loopback.txt", "++++++++++", 0, 0, 0, 0, 0);
    row("windows en, 3 timed out", "windows-en-some-timed-out.txt", "++-++-++-+", 30, 22, 159.0 / 7, 23, 0.5);
    row("windows ru, 3 timed out", "windows-ru-some-timed-out.txt", "++-++-++-+", 30, 22, 159.0 / 7, 23, 0.5);
    row("windows en, all timed out", "windows-en-all-timed-out.txt", "----------", 100, kNone, kNone, kNone,
        kNone);
    row("windows ru, all timed out", "windows-ru-all-timed-out.txt", "----------", 100, kNone, kNone, kNone,
        kNone);
    row("windows en, router replies are not echoes", "windows-en-unreachable.txt", "----------", 100, kNone,
        kNone, kNone, kNone);
    row("windows ru, router replies are not echoes", "windows-ru-unreachable.txt", "----------", 100, kNone,
        kNone, kNone, kNone);
    row("windows en, ttl expired", "windows-en-ttl-expired.txt", "----------", 100, kNone, kNone, kNone, kNone);
    row("windows en, 4 echoes then unreachable", "windows-en-partly-unreachable.txt", "++++------", 60, 0, 0, 0,
        0);
    row("windows en, host not found", "windows-en-host-not-found.txt", "", 0, kNone, kNone, kNone, kNone);
    row("windows ru, host not found", "windows-ru-host-not-found.txt", "", 0, kNone, kNone, kNone, kNone);
}

void TestPingStatistics::fixtures()
{
    QFETCH(QString, file);
    QFETCH(QString, replies);
    QFETCH(int, loss);
    QFETCH(double, minimum);
    QFETCH(double, average);
    QFETCH(double, maximum);
    QFETCH(double, jitter);

    const QString text = outputFixture(file);
    const PingStatistics whole = readAll(text, text.size() + 1);
    QCOMPARE(pattern(whole.latencies), replies);
    QCOMPARE(whole.sent, replies.size());
    QCOMPARE(whole.received, replies.count(u'+'));
    QCOMPARE(whole.loss, loss);
    for (const auto &[got, want] : {std::pair{whole.minimum, minimum}, std::pair{whole.average, average},
                                    std::pair{whole.maximum, maximum}, std::pair{whole.jitter, jitter}}) {
        QVERIFY2(std::abs(got - want) < 1e-9, qPrintable(QStringLiteral("%1 instead of %2").arg(got).arg(want)));
    }
    // Cut anywhere, even between CR and LF or inside a Cyrillic word, it reads the same.
    for (const qsizetype pieceSize : {qsizetype(1), qsizetype(5)})
        QCOMPARE(readAll(text, pieceSize), whole);
}

void TestPingStatistics::latenciesKeepTheirRequest_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("replies");
    QTest::addColumn<double>("last"); // the time of the last request; -1 when lost

    const QString echo = QStringLiteral("64 bytes from 127.0.0.1: icmp_seq=%1 ttl=64 time=%2 ms");
    QTest::newRow("linux, a reply after a later one fills its gap")
        << QStringList{echo.arg(1).arg(0.5), echo.arg(3).arg(0.7), echo.arg(2).arg(1.9)} << "+++" << 0.7;
    QTest::newRow("linux, a duplicate counts once")
        << QStringList{echo.arg(1).arg(0.5), echo.arg(1).arg(0.6) + QStringLiteral(" (DUP!)")} << "+" << 0.5;
    QTest::newRow("linux, an error line for an answered request changes nothing")
        << QStringList{echo.arg(1).arg(0.5), QStringLiteral("From 10.0.0.1 icmp_seq=1 Destination Host Unreachable")}
        << "+" << 0.5;
    QTest::newRow("linux, error then nothing more")
        << QStringList{QStringLiteral("From 10.0.0.1 icmp_seq=1 Destination Host Unreachable")} << "-" << -1.0;
    QTest::newRow("linux, no request numbers beyond 65535")
        << QStringList{echo.arg(1).arg(0.5), echo.arg(99999).arg(0.6)} << "+" << 0.5;
    QTest::newRow("linux, whole milliseconds") << QStringList{echo.arg(1).arg(12)} << "+" << 12.0;
    const QString noAnswer = QStringLiteral("no answer yet for icmp_seq=%1");
    QTest::newRow("linux -O, each unanswered request counts as it is told")
        << QStringList{noAnswer.arg(1), noAnswer.arg(2)} << "--" << -1.0;
    QTest::newRow("linux -O, a late reply after no answer yet still counts")
        << QStringList{noAnswer.arg(1), echo.arg(2).arg(0.4), echo.arg(1).arg(1500)} << "++" << 0.4;
    QTest::newRow("linux -O, no answer yet after the reply changes nothing")
        << QStringList{echo.arg(1).arg(0.5), noAnswer.arg(1)} << "+" << 0.5;
    QTest::newRow("windows, general failure is a lost request")
        << QStringList{QStringLiteral("General failure."),
                       QStringLiteral("Reply from 10.0.0.1: bytes=32 time=7ms TTL=64")}
        << "-+" << 7.0;
    QTest::newRow("windows ru, transmit failed")
        << QStringList{QStringLiteral("Ответ от 10.0.0.1: число байт=32 время=4мс TTL=64"),
                       QStringLiteral("PING: сбой передачи. Общий сбой.")}
        << "+-" << -1.0;
}

void TestPingStatistics::latenciesKeepTheirRequest()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, replies);
    QFETCH(double, last);

    const PingStatistics s = readLines(lines);
    QCOMPARE(pattern(s.latencies), replies);
    QCOMPARE(s.latencies.empty() || !s.latencies.back() ? -1.0 : *s.latencies.back(), last);
}

void TestPingStatistics::text_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("text");

    QTest::newRow("linux, icmp_seq gaps")
        << outputFixture("linux-partial-loss.txt")
        << "Отправлено: 10, получено: 7, потери: 30 % · мин/сред/макс: 22.80/23.33/24.00 мс · разброс: 0.57 мс";
    QTest::newRow("linux, 62.5% lost, cut down as the verdict reads it")
        << outputFixture("linux-errors-fractional-loss.txt")
        << "Отправлено: 8, получено: 3, потери: 62 % · мин/сред/макс: 40.10/40.37/40.60 мс · разброс: 0.25 мс";
    QTest::newRow("windows ru, 3 timed out")
        << outputFixture("windows-ru-some-timed-out.txt")
        << "Отправлено: 10, получено: 7, потери: 30 % · мин/сред/макс: 22.00/22.71/23.00 мс · разброс: 0.50 мс";
    QTest::newRow("one reply: times, no jitter yet")
        << "PING 127.0.0.1 (127.0.0.1) 56(84) bytes of data.\n64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=0.031 ms\n"
        << "Отправлено: 1, получено: 1, потери: 0 % · мин/сред/макс: 0.03/0.03/0.03 мс";
    QTest::newRow("2 of 3 lost, cut down as Windows prints it")
        << "Request timed out.\r\nReply from 10.0.0.1: bytes=32 time=5ms TTL=64\r\nRequest timed out.\r\n"
        << "Отправлено: 3, получено: 1, потери: 66 % · мин/сред/макс: 5.00/5.00/5.00 мс";
    QTest::newRow("all lost: no times") << outputFixture("windows-en-all-timed-out.txt")
                                        << "Отправлено: 10, получено: 0, потери: 100 %";
    QTest::newRow("nothing sent: no line") << outputFixture("linux-unknown-host.txt") << "";
    QTest::newRow("linux -O, silent host, from the first lost request")
        << "PING 127.0.0.1 (127.0.0.1) 56(84) bytes of data.\nno answer yet for icmp_seq=1\n"
        << "Отправлено: 1, получено: 0, потери: 100 %";
    QTest::newRow("linux -O, silent host, three lost")
        << outputFixture("linux-silent-host.txt").section(u'\n', 0, 3) + u'\n'
        << "Отправлено: 3, получено: 0, потери: 100 %";
}

void TestPingStatistics::text()
{
    QFETCH(QString, output);
    QFETCH(QString, text);
    QCOMPARE(pingStatisticsText(readAll(output, 64)), text);
}

void TestPingStatistics::statusWhileRunning_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("text");

    const QString header = QStringLiteral("PING 127.0.0.1 (127.0.0.1) 56(84) bytes of data.\n");
    QTest::newRow("started, nothing told yet") << QString() << true
                                               << "Ожидание ответа на первый запрос…";
    QTest::newRow("header only") << header << true << "Ожидание ответа на первый запрос…";
    QTest::newRow("first request lost") << header + "no answer yet for icmp_seq=1\n" << true
                                        << "Отправлено: 1, получено: 0, потери: 100 %";
    QTest::newRow("ended without a request: unknown name") << outputFixture("linux-unknown-host.txt") << false
                                                          << "Запросы не отправлены";
    QTest::newRow("windows ru, ended without a request") << outputFixture("windows-ru-host-not-found.txt")
                                                        << false << "Запросы не отправлены";
    QTest::newRow("ended with figures") << outputFixture("linux-silent-host.txt") << false
                                        << "Отправлено: 10, получено: 0, потери: 100 %";
}

// The figures line is never blank while a run goes on.
void TestPingStatistics::statusWhileRunning()
{
    QFETCH(QString, output);
    QFETCH(bool, running);
    QFETCH(QString, text);
    QCOMPARE(pingStatusText(readAll(output, 16), running), text);
}

void TestPingStatistics::impossibleOutputIsBounded_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("repeat");
    QTest::addColumn<int>("sent");
    QTest::addColumn<int>("received");

    const QString zeros(400, u'0');
    QTest::newRow("windows en, more replies than any run sends")
        << QStringLiteral("Reply from 10.0.0.1: bytes=32 time=5ms TTL=64") << 70000 << 65535 << 65535;
    QTest::newRow("windows ru, more timeouts than any run sends")
        << QStringLiteral("Превышен интервал ожидания для запроса.") << 70000 << 65535 << 0;
    QTest::newRow("windows, time too long to be finite")
        << QStringLiteral("Reply from 10.0.0.1: bytes=32 time=1%1ms TTL=64").arg(zeros) << 1 << 0 << 0;
    QTest::newRow("windows, over an hour")
        << QStringLiteral("Ответ от 10.0.0.1: число байт=32 время=3600001мс TTL=64") << 1 << 0 << 0;
    QTest::newRow("linux, time too long to be finite")
        << QStringLiteral("64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=1%1 ms").arg(zeros) << 1 << 0 << 0;
    QTest::newRow("linux, an hour exactly is still a time")
        << QStringLiteral("64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=3600000 ms") << 1 << 1 << 1;
    QTest::newRow("linux, the same request again and again")
        << QStringLiteral("64 bytes from 127.0.0.1: icmp_seq=7 ttl=64 time=0.1 ms") << 70000 << 7 << 1;
}

// Output no `ping` prints: counts stop where a run's requests end, and a time
// no round trip can take is no reply.
void TestPingStatistics::impossibleOutputIsBounded()
{
    QFETCH(QString, line);
    QFETCH(int, repeat);
    QFETCH(int, sent);
    QFETCH(int, received);

    PingStatisticsReader reader;
    const QString block = (line + QStringLiteral("\r\n")).repeated(1000);
    for (int i = 0; i < repeat / 1000; ++i)
        reader.feed(block);
    for (int i = 0; i < repeat % 1000; ++i)
        reader.feed(line + QStringLiteral("\r\n"));
    const PingStatistics s = reader.statistics();
    QCOMPARE(s.sent, sent);
    QCOMPARE(s.received, received);
    QCOMPARE(int(s.latencies.size()), sent);
    QVERIFY(std::isfinite(s.average) && std::isfinite(s.maximum) && std::isfinite(s.jitter));
    QVERIFY(!pingStatusText(s, true).contains(u"inf"));
}

QTEST_GUILESS_MAIN(TestPingStatistics)
#include "tst_pingstatistics.moc"
