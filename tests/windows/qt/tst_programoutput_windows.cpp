// Output of Windows console programs as a Russian Windows writes it through a
// pipe: in the OEM code page (866), decoded by the platform layer and read by
// the site check and the command pages. Needs a Russian system locale (under
// Wine: LC_ALL=ru_RU.UTF-8).
#include "PingSummary.h"
#include "ProgramOutput.h"

#include <QFile>
#include <QTest>

#include <string>

#include <windows.h>

namespace {

const QString kData = QStringLiteral(ZELVARIX_PING_DATA);
const QString kUp = QStringLiteral("🟢 Доступен");
const QString kDown = QStringLiteral("🔴 Недоступен");
const QString kDash = QStringLiteral("—");

// The bytes a Russian console program writes for `text`.
QByteArray cp866(const QString &text)
{
    const auto *wide = reinterpret_cast<const wchar_t *>(text.utf16());
    const int length = static_cast<int>(text.size());
    const int size = WideCharToMultiByte(866, 0, wide, length, nullptr, 0, nullptr, nullptr);
    QByteArray bytes(size, Qt::Uninitialized);
    WideCharToMultiByte(866, 0, wide, length, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

QString decoded(const QByteArray &bytes)
{
    return QString::fromStdString(
        platform::programOutputToUtf8(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))));
}

} // namespace

class TestProgramOutputWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pingOutput_data();
    void pingOutput();
    void traceLines_data();
    void traceLines();
};

void TestProgramOutputWindows::initTestCase()
{
    QVERIFY2(GetOEMCP() == 866, qPrintable(QStringLiteral("the console code page is %1, not 866: run with a Russian "
                                                          "locale").arg(GetOEMCP())));
}

void TestProgramOutputWindows::pingOutput_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("average");
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("loss");

    QTest::newRow("windows ru, all replies") << "windows-ru-all-replies.txt" << kUp << "23.00" << "10" << "0";
    QTest::newRow("windows ru, <1ms replies") << "windows-ru-loopback.txt" << kUp << "0.00" << "10" << "0";
    QTest::newRow("windows ru, 3 of 10 timed out") << "windows-ru-some-timed-out.txt" << kUp << "23.00" << "7"
                                                   << "30";
    QTest::newRow("windows ru, all timed out") << "windows-ru-all-timed-out.txt" << kDown << kDash << "0" << kDash;
}

void TestProgramOutputWindows::pingOutput()
{
    QFETCH(QString, file);
    QFETCH(QString, verdict);
    QFETCH(QString, average);
    QFETCH(QString, received);
    QFETCH(QString, loss);

    QFile f(kData + QLatin1Char('/') + file);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
    const QString original = QString::fromUtf8(f.readAll());
    const QByteArray bytes = cp866(original);
    // Cyrillic in 866 is never valid UTF-8: read as UTF-8 these bytes would fail.
    QVERIFY(bytes != original.toUtf8());

    const QString text = decoded(bytes);
    QCOMPARE(text, original);
    const PingReport r = describePing(parsePingOutput(text));
    QCOMPARE(r.verdict, verdict);
    QCOMPARE(r.average, average);
    QCOMPARE(r.sent, QStringLiteral("10"));
    QCOMPARE(r.received, received);
    QCOMPARE(r.loss, loss);
}

void TestProgramOutputWindows::traceLines_data()
{
    QTest::addColumn<QString>("line");

    QTest::newRow("header") << QStringLiteral("Трассировка маршрута к zelvarix.test [192.0.2.7]\r\n"
                                              "с максимальным числом прыжков 30:\r\n");
    QTest::newRow("hop in under a millisecond") << QStringLiteral("  1    <1 мс    <1 мс    <1 мс  192.168.0.1\r\n");
    QTest::newRow("hop that timed out")
        << QStringLiteral("  2     *        *        *     Превышен интервал ожидания для запроса.\r\n");
    QTest::newRow("end") << QStringLiteral("Трассировка завершена.\r\n");
}

void TestProgramOutputWindows::traceLines()
{
    QFETCH(QString, line);
    QCOMPARE(decoded(cp866(line)), line);
}

QTEST_GUILESS_MAIN(TestProgramOutputWindows)
#include "tst_programoutput_windows.moc"
