#include "OutputFixture.h"
#include "TraceHops.h"

#include <QTest>

#include <algorithm>

namespace {

TraceHop hop(int number, const char *name, const char *address, const QStringList &times,
             const char *note = "", bool reached = false)
{
    TraceHop h;
    h.number = number;
    h.name = QString::fromUtf8(name);
    h.address = QString::fromUtf8(address);
    h.times = times;
    h.note = QString::fromUtf8(note);
    h.reached = reached;
    return h;
}

TraceHop reachedHop(int number, const char *name, const char *address, const QStringList &times)
{
    return hop(number, name, address, times, "", true);
}

TraceHop waiting(TraceHop h)
{
    h.waiting = true;
    return h;
}

TraceHop silent(int number, int probes = 3)
{
    return hop(number, "", "", QStringList(probes, QStringLiteral("*")));
}

// Times as printed, in Russian units.
QStringList ms(std::initializer_list<const char *> values)
{
    QStringList list;
    for (const char *v : values)
        list << (qstrcmp(v, "*") == 0 ? QStringLiteral("*") : QString::fromUtf8(v) + QStringLiteral(" мс"));
    return list;
}

QVector<TraceHop> readAll(const QString &text, qsizetype pieceSize)
{
    TraceHopReader reader;
    for (qsizetype at = 0; at < text.size(); at += pieceSize)
        reader.feed(QStringView(text).mid(at, pieceSize));
    reader.finish();
    return reader.hops();
}

const QVector<TraceHop> kWindowsHops = {
    hop(1, "gw.office.test", "10.91.1.1", ms({"<1", "<1", "<1"})),
    silent(2),
    hop(3, "edge.isp.test", "10.91.3.2", ms({"1", "1", "<1"})),
    reachedHop(4, "www.site.test", "10.91.4.2", ms({"2", "*", "1"})),
};
const QVector<TraceHop> kWindowsNumeric = {
    hop(1, "", "10.91.1.1", ms({"<1", "<1", "<1"})),
    hop(2, "", "10.91.2.2", ms({"12", "11", "13"})),
    silent(3),
    reachedHop(4, "", "10.91.4.2", ms({"14", "13", "15"})),
};
const QVector<TraceHop> kWindowsNetUnreachable = {
    hop(1, "", "10.91.1.1", ms({"<1", "<1", "<1"})),
    hop(2, "", "10.91.1.1", {}, "сеть недоступна"),
};

} // namespace

char *toString(const TraceHop &h)
{
    return QTest::toString(QStringLiteral("#%1 name '%2' address '%3' times [%4] note '%5' reached %6 waiting %7")
                               .arg(h.number).arg(h.name, h.address, h.times.join(u'|'), h.note)
                               .arg(h.reached).arg(h.waiting));
}

class TestTraceHops : public QObject
{
    Q_OBJECT

private slots:
    void captures_data();
    void captures();
    void hopNodeText_data();
    void hopNodeText();
    void lineBeingPrinted_data();
    void lineBeingPrinted();
    void linesOutOfPlaceAreIgnored();
    void failures_data();
    void failures();
    void endlessHopsAreBounded();
};

void TestTraceHops::captures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QVector<TraceHop>>("hops");
    QTest::addColumn<bool>("reached");

    auto row = [](const char *name, const char *file, const QVector<TraceHop> &hops, bool reached) {
        QTest::newRow(name) << QString::fromLatin1(file) << hops << reached;
    };
    row("traceroute, loopback", "traceroute-loopback.txt",
        {reachedHop(1, "localhost", "127.0.0.1", ms({"0.037", "0.005", "0.004"}))}, true);
    row("traceroute, loopback over IPv6, address twice", "traceroute-loopback-ipv6.txt",
        {reachedHop(1, "", "::1", ms({"0.071", "0.005", "0.006"}))}, true);
    row("tracepath, loopback over IPv6, reached twice", "tracepath-loopback-ipv6.txt",
        {reachedHop(1, "", "::1", ms({"0.180", "0.047"}))}, true);
    row("traceroute, four named hops", "traceroute-hops.txt",
        {hop(1, "gw.office.test", "10.91.1.1", ms({"0.489", "0.434", "0.404"})),
         hop(2, "core.isp.test", "10.91.2.2", ms({"0.387", "0.322", "0.303"})),
         hop(3, "edge.isp.test", "10.91.3.2", ms({"0.286", "0.248", "0.231"})),
         reachedHop(4, "www.site.test", "10.91.4.2", ms({"0.214", "0.191", "0.172"}))},
        true);
    row("traceroute -n, target rate-limited, answers on hop 9", "traceroute-numeric-rate-limited.txt",
        {hop(1, "", "10.91.1.1", ms({"0.043", "0.005", "0.004"})),
         hop(2, "", "10.91.2.2", ms({"0.012", "0.005", "0.005"})),
         hop(3, "", "10.91.3.2", ms({"0.010", "0.006", "0.006"})), silent(4), silent(5), silent(6),
         silent(7), silent(8), reachedHop(9, "", "10.91.4.2", ms({"*", "0.060", "0.007"}))},
        true);
    row("traceroute, silent router", "traceroute-silent-hop.txt",
        {hop(1, "gw.office.test", "10.91.1.1", ms({"0.051", "0.006", "0.005"})), silent(2),
         hop(3, "edge.isp.test", "10.91.3.2", ms({"0.020", "0.007", "0.008"})),
         reachedHop(4, "www.site.test", "10.91.4.2", ms({"0.017", "0.008", "0.009"}))},
        true);
    row("traceroute, hop limit before the target", "traceroute-max-hops.txt",
        {hop(1, "gw.office.test", "10.91.1.1", ms({"0.051", "0.009", "0.005"})), silent(2),
         hop(3, "edge.isp.test", "10.91.3.2", ms({"0.016", "0.008", "0.011"}))},
        false);
    row("traceroute, !N from the first router", "traceroute-net-unreachable.txt",
        {hop(1, "gw.office.test", "10.91.1.1", ms({"0.040", "*", "*"}), "сеть недоступна")}, false);
    row("tracepath, loopback", "tracepath-loopback.txt", {reachedHop(1, "localhost", "", ms({"28.326"}))}, true);
    row("tracepath, names, hop 1 twice", "tracepath-hops.txt",
        {hop(1, "gw.office.test", "", ms({"0.100", "0.074"})), hop(2, "core.isp.test", "", ms({"0.022"})),
         hop(3, "edge.isp.test", "", ms({"0.022"})), reachedHop(4, "www.site.test", "", ms({"0.090"}))},
        true);
    row("tracepath -n", "tracepath-numeric.txt",
        {hop(1, "", "10.91.1.1", ms({"0.086", "0.010"})), hop(2, "", "10.91.2.2", ms({"4.195"})),
         hop(3, "", "10.91.3.2", ms({"0.046"})), reachedHop(4, "", "10.91.4.2", ms({"0.093"}))},
        true);
    row("tracepath, silent router", "tracepath-silent-hop.txt",
        {hop(1, "gw.office.test", "", ms({"0.092", "0.055"})), silent(2, 1),
         hop(3, "edge.isp.test", "", ms({"0.123"})), reachedHop(4, "www.site.test", "", ms({"0.042"}))},
        true);
    row("tracepath, no reply to the hop limit", "tracepath-no-reply.txt",
        {silent(1, 1), silent(2, 1), silent(3, 1), silent(4, 1), silent(5, 1), silent(6, 1)}, false);
    row("tracert en, names, a lost probe", "tracert-en-hops.txt", kWindowsHops, true);
    row("tracert ru, names, <1 мс beside 1 ms", "tracert-ru-hops.txt", kWindowsHops, true);
    row("tracert en -d", "tracert-en-numeric.txt", kWindowsNumeric, true);
    row("tracert ru -d", "tracert-ru-numeric.txt", kWindowsNumeric, true);
    row("tracert en, hop limit before the target", "tracert-en-max-hops.txt",
        {hop(1, "gw.office.test", "10.91.1.1", ms({"<1", "<1", "<1"})), silent(2),
         hop(3, "edge.isp.test", "10.91.3.2", ms({"1", "1", "1"}))},
        false);
    row("tracert en, router reports the net unreachable", "tracert-en-net-unreachable.txt",
        kWindowsNetUnreachable, false);
    row("tracert ru, router reports the net unreachable", "tracert-ru-net-unreachable.txt",
        kWindowsNetUnreachable, false);
    row("tracert en, loopback", "tracert-en-loopback.txt",
        {reachedHop(1, "localhost", "127.0.0.1", ms({"<1", "<1", "<1"}))}, true);
}

void TestTraceHops::captures()
{
    QFETCH(QString, file);
    QFETCH(QVector<TraceHop>, hops);
    QFETCH(bool, reached);

    const QString text = outputFixture(file);
    // Whole, and cut anywhere: inside numbers, between CR and LF, inside a Cyrillic word.
    for (const qsizetype pieceSize : {text.size(), qsizetype(1), qsizetype(7)}) {
        const QVector<TraceHop> got = readAll(text, pieceSize);
        QCOMPARE(got.size(), hops.size());
        for (qsizetype i = 0; i < hops.size(); ++i)
            QCOMPARE(got.at(i), hops.at(i));
    }
    TraceHopReader reader;
    reader.feed(text);
    QCOMPARE(reader.reached(), reached);
    QCOMPARE(reader.hopsSoFar(), hops); // every line finished: nothing is waiting
}

void TestTraceHops::hopNodeText_data()
{
    QTest::addColumn<TraceHop>("hop");
    QTest::addColumn<QString>("node");
    QTest::addColumn<bool>("timedOut");

    QTest::newRow("name and address") << hop(1, "gw", "10.0.0.1", ms({"1"})) << "gw" << false;
    QTest::newRow("address only") << hop(1, "", "10.0.0.1", ms({"1"})) << "10.0.0.1" << false;
    QTest::newRow("three stars") << silent(2) << "нет ответа" << true;
    QTest::newRow("three stars, line not ended") << waiting(silent(2)) << "" << false;
    QTest::newRow("one star of three") << hop(3, "", "10.0.0.3", ms({"*", "1", "2"})) << "10.0.0.3" << false;
    QTest::newRow("router refused, no times") << hop(2, "", "10.0.0.1", {}, "сеть недоступна") << "10.0.0.1"
                                              << false;
}

void TestTraceHops::hopNodeText()
{
    QFETCH(TraceHop, hop);
    QFETCH(QString, node);
    QFETCH(bool, timedOut);
    QCOMPARE(traceHopNode(hop), node);
    QCOMPARE(hop.timedOut(), timedOut);
}

void TestTraceHops::lineBeingPrinted_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QVector<TraceHop>>("soFar");
    QTest::addColumn<QString>("lastNode");

    const QString tracert = QStringLiteral("Tracing route to 10.91.4.2 over a maximum of 30 hops\r\n\r\n"
                                           "  1    <1 ms    <1 ms    <1 ms  10.91.1.1\r\n");
    const TraceHop first = hop(1, "", "10.91.1.1", ms({"<1", "<1", "<1"}));
    QTest::newRow("tracert, two stars of a hop so far: not yet without answer")
        << tracert + "  2     *        *  " << QVector<TraceHop>{first, waiting(hop(2, "", "", ms({"*", "*"})))}
        << "";
    QTest::newRow("tracert, half a time is not a time yet")
        << tracert + "  2    14 ms    1" << QVector<TraceHop>{first, waiting(hop(2, "", "", ms({"14"})))} << "";
    QTest::newRow("tracert, the target on a line not yet ended")
        << tracert + "  2    14 ms    13 ms    15 ms  10.91.4.2"
        << QVector<TraceHop>{first, waiting(reachedHop(2, "", "10.91.4.2", ms({"14", "13", "15"})))}
        << "10.91.4.2";
    QTest::newRow("tracert, only the hop number") << tracert + "  2 " << QVector<TraceHop>{first} << "10.91.1.1";
    QTest::newRow("tracepath, a repeated hop adds to the finished one")
        << " 1:  gw.office.test    0.100ms \n 1:  gw.office.test    0.0"
        << QVector<TraceHop>{hop(1, "gw.office.test", "", ms({"0.100"}))} << "gw.office.test";
    QTest::newRow("traceroute, the first line alone") << "traceroute to 10.91.4.2 (10.91.4.2), 30 hops max"
                                                      << QVector<TraceHop>{} << "";
}

void TestTraceHops::lineBeingPrinted()
{
    QFETCH(QString, output);
    QFETCH(QVector<TraceHop>, soFar);
    QFETCH(QString, lastNode);

    TraceHopReader reader;
    reader.feed(output);
    QCOMPARE(reader.hopsSoFar(), soFar);
    QCOMPARE(soFar.isEmpty() ? QString() : traceHopNode(reader.hopsSoFar().back()), lastNode);
    // Only finished lines are hops of their own.
    QVERIFY(std::none_of(reader.hops().cbegin(), reader.hops().cend(), [](const TraceHop &h) { return h.waiting; }));
    reader.finish();
    QCOMPARE(reader.hopsSoFar(), reader.hops());
}

void TestTraceHops::linesOutOfPlaceAreIgnored()
{
    TraceHopReader reader;
    // A line with no end longer than any hop line, then a real one: only the real one counts.
    reader.feed(QString(5000, u'7'));
    reader.feed(u"\n 1  10.0.0.1  0.5 ms  0.4 ms  0.3 ms\n");
    // Hop numbers beyond what a trace can print, and the summary lines of tracepath.
    reader.feed(u"300  10.0.0.9  1 ms\n     Resume: pmtu 1500 hops 4 back 4\n");
    // An unfinished line counts once the program has exited.
    reader.feed(u" 2  10.0.0.2  0.9 ms");
    QCOMPARE(reader.hops().size(), 1);
    reader.finish();
    QCOMPARE(reader.hops(), (QVector<TraceHop>{hop(1, "", "10.0.0.1", ms({"0.5", "0.4", "0.3"})),
                                                hop(2, "", "10.0.0.2", ms({"0.9"}))}));
}

void TestTraceHops::failures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("found"); // false: the resolver could not be asked
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("text");

    auto row = [](const char *name, const char *file, bool found, const char *host) {
        const QString h = QString::fromUtf8(host);
        QTest::newRow(name) << QString::fromLatin1(file) << found << h
                            << (found ? QStringLiteral("Узел не найден: %1").arg(h)
                                      : QStringLiteral("Не удалось найти узел: %1 (DNS-сервер не отвечает)").arg(h));
    };
    row("traceroute, unknown name", "traceroute-unknown-host.txt", true, "nosuch.zelvarix.test");
    row("traceroute ru, Cyrillic name", "traceroute-unknown-host-ru.txt", true, "пример.invalid");
    row("traceroute, no DNS server", "traceroute-resolver-down.txt", false, "example.invalid");
    row("tracepath, unknown name", "tracepath-unknown-host.txt", true, "nosuch.zelvarix.test");
    row("tracepath ru, unknown name", "tracepath-unknown-host-ru.txt", true, "example.invalid");
    row("tracepath ru, no DNS server", "tracepath-resolver-down-ru.txt", false, "example.invalid");
    row("tracert en, unknown name", "tracert-en-unknown-host.txt", true, "example.invalid");
    row("tracert ru, unknown name", "tracert-ru-unknown-host.txt", true, "example.invalid");
}

// A trace that never began says why, read from the program's own words.
void TestTraceHops::failures()
{
    QFETCH(QString, file);
    QFETCH(bool, found);
    QFETCH(QString, host);
    QFETCH(QString, text);

    const QString output = outputFixture(file);
    for (const qsizetype pieceSize : {output.size(), qsizetype(1), qsizetype(7)}) {
        TraceHopReader reader;
        for (qsizetype at = 0; at < output.size(); at += pieceSize)
            reader.feed(QStringView(output).mid(at, pieceSize));
        reader.finish();
        QVERIFY(reader.hops().isEmpty());
        QVERIFY(reader.failure());
        const TraceFailure expected{found ? TraceFailure::Kind::UnknownHost : TraceFailure::Kind::ResolverDown, host};
        QVERIFY(*reader.failure() == expected);
        QCOMPARE(traceFailureText(*reader.failure()), text);
    }
}

void TestTraceHops::endlessHopsAreBounded()
{
    // Lines a trace would never print as a failure: hops, headers, a host
    // that happens to be named like the resolver's words, a hop after the failure.
    for (const QString &line : {QStringLiteral(" 1  10.0.0.1  0.5 ms"),
                                QStringLiteral("traceroute to 10.0.0.9 (10.0.0.9), 30 hops max, 60 byte packets"),
                                QStringLiteral("Name or service not known"),
                                QStringLiteral("a host: Name or service not known"),
                                QStringLiteral("Unable to resolve target system name ."),
                                QStringLiteral("Unable to resolve target system name a b.")})
        QVERIFY2(!traceFailureOf(line), qPrintable(line));
    TraceHopReader traced;
    traced.feed(u" 1  10.0.0.1  0.5 ms\nnosuch: Name or service not known\n");
    QVERIFY(!traced.failure());

    // A `tracert` that prints hops 1 and 2 by turns without end: the hops stay
    // two, each with ten probes at most; numbers out of order take their place.
    TraceHopReader reader;
    const QString turn = QStringLiteral("  1    <1 ms    <1 ms    <1 ms  10.91.1.1\r\n"
                                        "  2     1 ms     2 ms     3 ms  10.91.2.2\r\n");
    const QString many = turn.repeated(1000);
    for (int i = 0; i < 100; ++i)
        reader.feed(many);
    QCOMPARE(reader.hops().size(), 2);
    QCOMPARE(reader.hops().at(0).times, ms({"<1", "<1", "<1", "<1", "<1", "<1", "<1", "<1", "<1", "<1"}));
    QCOMPARE(reader.hops().at(1).address, QStringLiteral("10.91.2.2"));
    reader.feed(u"  9     4 ms     4 ms     4 ms  10.91.9.9\r\n  5     4 ms     4 ms     4 ms  10.91.5.5\r\n  7     4 ms");
    QVector<int> numbers;
    for (const TraceHop &h : reader.hopsSoFar())
        numbers << h.number;
    QCOMPARE(numbers, (QVector<int>{1, 2, 5, 7, 9}));
    QVERIFY(reader.hopsSoFar().at(3).waiting);
    // Every number a trace can have, many times over: 255 hops at most.
    for (int round = 0; round < 3; ++round) {
        for (int number = 300; number >= 1; --number)
            reader.feed(QStringLiteral("%1  10.0.0.1  1 ms\n").arg(number));
    }
    QCOMPARE(reader.hops().size(), 255);
    QCOMPARE(reader.hops().front().number, 1);
    QCOMPARE(reader.hops().back().number, 255);
    QVERIFY(std::is_sorted(reader.hops().cbegin(), reader.hops().cend(),
                           [](const TraceHop &a, const TraceHop &b) { return a.number < b.number; }));
}

QTEST_GUILESS_MAIN(TestTraceHops)
#include "tst_tracehops.moc"
