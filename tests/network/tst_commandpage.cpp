#include "CommandPageSupport.h"
#include "PingPage.h"
#include "ProgramLifetime.h"
#include "TestFiles.h"
#include "TestWidgets.h"
#include "TracePage.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QVBoxLayout>

using namespace commandpage;
using namespace testsupport;

namespace {

// Runs a shell script with the host as its first argument.
class ShellPage : public CommandPage
{
public:
    explicit ShellPage(const QString &shellScript, const QString &shell = QStringLiteral("/bin/sh"))
        : CommandPage(QStringLiteral("Shell"), QStringLiteral("Runs a script"), QStringLiteral("host"))
        , script(shellScript)
        , shellPath(shell)
    {
    }
    ProgramCommand command(const QString &host) const override
    {
        return {shellPath, {QStringLiteral("-c"), script, QStringLiteral("sh"), host}, {}};
    }

private:
    QString script;
    QString shellPath;
};

} // namespace

class TestCommandPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void pageDefaults_data();
    void pageDefaults();
    void realPingOfLoopback();
    void successfulRunShowsEchoOutputAndFinish();
    void validationAppendsWithoutClearing_data();
    void validationAppendsWithoutClearing();
    void secondRunClearsTheFirst();
    void missingPingIsReportedOnEveryClick();
    void standardErrorIsInterleaved();
    void oldestParagraphsAreDropped();
    void chunksAreDecodedOneByOne_data();
    void chunksAreDecodedOneByOne();
    void programThatCannotStart();
    void programThatCrashes();
    void stopIsEnabledOnlyWhileRunning();
    void stopEndsTheProgram_data();
    void stopEndsTheProgram();
    void outputIsSelectedAndCopiedByKeys();
    void outputWithoutLineBreaksDoesNotStall_data();
    void outputWithoutLineBreaksDoesNotStall();
    void fastLinesAreShownWhole_data();
    void fastLinesAreShownWhole();

private:
    QByteArray originalPath;
};

void TestCommandPage::initTestCase()
{
    originalPath = qgetenv("PATH");
}

void TestCommandPage::cleanup()
{
    qputenv("PATH", originalPath);
}

void TestCommandPage::pageDefaults_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");

    QTest::newRow("ping") << QStringLiteral("ping") << QStringLiteral("Ping")
                          << QStringLiteral("Отправка ICMP-запросов к указанному адресу. Вывод обновляется в "
                                            "реальном времени.");
    QTest::newRow("trace") << QStringLiteral("trace") << QStringLiteral("Трассировка")
                           << QStringLiteral("Показывает маршрут пакетов до указанного адреса (tracert, "
                                             "traceroute или tracepath).");
}

void TestCommandPage::pageDefaults()
{
    QFETCH(QString, page);
    QFETCH(QString, title);
    QFETCH(QString, description);

    std::unique_ptr<CommandPage> p;
    if (page == QLatin1String("ping"))
        p = std::make_unique<PingPage>();
    else
        p = std::make_unique<TracePage>();
    const Widgets w = widgetsOf(*p);
    QVERIFY(w.input && w.button && w.output);

    QCOMPARE(p->title(), title);
    QCOMPARE(p->findChild<QLabel *>(QStringLiteral("pageTitle"))->text(), title);
    auto *descriptionLabel = p->findChild<QLabel *>(QStringLiteral("description"));
    QCOMPARE(descriptionLabel->text(), description);
    QVERIFY(descriptionLabel->wordWrap());

    auto *root = qobject_cast<QVBoxLayout *>(p->layout());
    QVERIFY(root);
    QCOMPARE(root->contentsMargins(), QMargins(32, 28, 32, 28));
    QCOMPARE(root->spacing(), 16);
    auto *row = qobject_cast<QHBoxLayout *>(root->itemAt(2)->layout());
    QVERIFY(row);
    QCOMPARE(row->spacing(), 10);
    QCOMPARE(row->itemAt(0)->widget(), w.input);
    QCOMPARE(row->stretch(0), 1);
    QCOMPARE(row->itemAt(1)->widget(), w.button);
    QCOMPARE(root->itemAt(3)->widget(), w.output);
    QCOMPARE(root->stretch(3), 1);

    QCOMPARE(w.input->placeholderText(), QStringLiteral("Введите IP или домен"));
    QCOMPARE(w.button->text(), QStringLiteral("Запустить"));
    QVERIFY(w.output->isReadOnly());
    QCOMPARE(w.output->document()->maximumBlockCount(), 2000);
    QVERIFY(w.output->toPlainText().isEmpty());

    // Return in the input does not start a run.
    w.input->setText(QStringLiteral("127.0.0.1"));
    QTest::keyClick(w.input, Qt::Key_Return);
    QVERIFY(w.output->toPlainText().isEmpty());
    QVERIFY(w.button->isEnabled());
}

void TestCommandPage::realPingOfLoopback()
{
    PingPage page;
    const Widgets w = widgetsOf(page);
    const QString ping = QStandardPaths::findExecutable(QStringLiteral("ping"));
    QVERIFY(!ping.isEmpty());
    QCOMPARE(page.command(QStringLiteral("127.0.0.1")).program, ping);

    w.input->setText(QStringLiteral("  127.0.0.1 "));
    QTest::mouseClick(w.button, Qt::LeftButton);
    QCOMPARE(paragraphs(w.output).value(0), QStringLiteral("$ %1 -c 10 -W 1 127.0.0.1").arg(ping));
    QVERIFY(!w.input->isEnabled());
    QVERIFY(!w.button->isEnabled());

    // Replies show while `ping` still runs.
    QTRY_VERIFY_WITH_TIMEOUT(w.output->toPlainText().contains(QStringLiteral("icmp_seq=1 ")), kRunMs);
    QVERIFY(!w.button->isEnabled());

    QTRY_VERIFY_WITH_TIMEOUT(w.button->isEnabled(), kRunMs);
    QVERIFY(w.input->isEnabled());
    const QStringList lines = paragraphs(w.output);
    QCOMPARE(lines.last(), kFinishedOk);
    QCOMPARE(lines.at(lines.size() - 2), QString());
    QVERIFY(w.output->toPlainText().contains(QStringLiteral("10 packets transmitted, 10 received")));
    QCOMPARE(w.input->text(), QStringLiteral("  127.0.0.1 "));
}

void TestCommandPage::successfulRunShowsEchoOutputAndFinish()
{
    // A '%' in the program path or the host is shown as it is.
    QTemporaryDir dir;
    const QString shell = dir.filePath(QStringLiteral("sh%2"));
    QVERIFY(QFile::link(QStringLiteral("/bin/sh"), shell));
    // One write, so one delivery: its closing line break leaves an empty line.
    ShellPage page(QStringLiteral("printf 'host is %s, 100%%\\n' \"$1\""), shell);
    const Widgets w = widgetsOf(page);
    runAndWait(w, QStringLiteral("%1 x"));
    QCOMPARE(paragraphs(w.output),
             (QStringList{QStringLiteral("$ ") + shell + QStringLiteral(" -c printf 'host is %s, 100%%\\n' \"$1\" sh %1 x"),
                          QStringLiteral("host is %1 x, 100%"), QString(), QString(), kFinishedOk}));
}

void TestCommandPage::validationAppendsWithoutClearing_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("message");

    QTest::newRow("blanks only") << QStringLiteral("   ") << QStringLiteral("⚠ Укажите адрес.");
    QTest::newRow("empty") << QString() << QStringLiteral("⚠ Укажите адрес.");
    QTest::newRow("option as host") << QStringLiteral("-f") << QStringLiteral("⚠ Некорректный адрес.");
    QTest::newRow("option after blanks") << QStringLiteral("  --help") << QStringLiteral("⚠ Некорректный адрес.");
}

void TestCommandPage::validationAppendsWithoutClearing()
{
    QFETCH(QString, host);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString calls = dir.filePath(QStringLiteral("calls"));
    ShellPage page(QStringLiteral("echo \"run for $1\"; echo \"$1\" >> '%1'").arg(calls));
    const Widgets w = widgetsOf(page);
    runAndWait(w, QStringLiteral("first"));
    const QStringList before = paragraphs(w.output);

    w.input->setText(host);
    QTest::mouseClick(w.button, Qt::LeftButton);
    QCOMPARE(paragraphs(w.output), before + QStringList{message});
    QVERIFY(w.input->isEnabled());
    QVERIFY(w.button->isEnabled());
    QCOMPARE(w.input->text(), host);

    // The refused host never reached the program: only the runs around it did.
    runAndWait(w, QStringLiteral("second"));
    QFile f(calls);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("first\nsecond\n"));
}

void TestCommandPage::secondRunClearsTheFirst()
{
    ShellPage page(QStringLiteral("echo \"run for $1\""));
    const Widgets w = widgetsOf(page);
    runAndWait(w, QStringLiteral("one"));
    QVERIFY(w.output->toPlainText().contains(QStringLiteral("run for one")));
    runAndWait(w, QStringLiteral("two"));
    const QStringList lines = paragraphs(w.output);
    QCOMPARE(lines.first(), QStringLiteral("$ /bin/sh -c echo \"run for $1\" sh two"));
    QVERIFY(!w.output->toPlainText().contains(QStringLiteral("one")));
    QCOMPARE(lines.count(kFinishedOk), 1);
    QVERIFY(lines.contains(QStringLiteral("run for two")));
}

void TestCommandPage::missingPingIsReportedOnEveryClick()
{
    QTemporaryDir empty;
    qputenv("PATH", empty.path().toLocal8Bit());
    PingPage page;
    const Widgets w = widgetsOf(page);
    QCOMPARE(page.command(QStringLiteral("127.0.0.1")).program, QString());
    w.input->setText(QStringLiteral("127.0.0.1"));
    QTest::mouseClick(w.button, Qt::LeftButton);
    QTest::mouseClick(w.button, Qt::LeftButton);
    QCOMPARE(paragraphs(w.output), QStringList(2, QStringLiteral("⚠ Исполняемый файл не найден.")));
    QVERIFY(w.button->isEnabled());

    // Looked up on every run: once `ping` is back it is found.
    qputenv("PATH", originalPath);
    QCOMPARE(page.command(QStringLiteral("127.0.0.1")).program, QStandardPaths::findExecutable(QStringLiteral("ping")));
}

void TestCommandPage::standardErrorIsInterleaved()
{
    ShellPage page(QStringLiteral("echo out1; echo err1 >&2; echo out2; echo err2 >&2"));
    const Widgets w = widgetsOf(page);
    runAndWait(w, QStringLiteral("h"));
    const QString text = paragraphs(w.output).mid(1).join(QLatin1Char('\n')); // past the echo line
    const qsizetype out1 = text.indexOf(QStringLiteral("out1"));
    const qsizetype err1 = text.indexOf(QStringLiteral("err1"));
    const qsizetype out2 = text.indexOf(QStringLiteral("out2"));
    const qsizetype err2 = text.indexOf(QStringLiteral("err2"));
    QVERIFY2(out1 >= 0 && out1 < err1 && err1 < out2 && out2 < err2, qPrintable(text));
}

void TestCommandPage::oldestParagraphsAreDropped()
{
    ShellPage page(QStringLiteral("i=1; while [ $i -le 2500 ]; do echo line$i; i=$((i+1)); done"));
    const Widgets w = widgetsOf(page);
    runAndWait(w, QStringLiteral("h"));
    const QStringList lines = paragraphs(w.output);
    QCOMPARE(lines.size(), 2000);
    QVERIFY(!lines.first().startsWith(QStringLiteral("$ ")));
    QVERIFY(!lines.contains(QStringLiteral("line1")));
    QVERIFY(lines.contains(QStringLiteral("line2500")));
    QCOMPARE(lines.last(), kFinishedOk);
}

void TestCommandPage::chunksAreDecodedOneByOne_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("whole");

    QTest::newRow("character in one delivery") << QStringLiteral("printf '\\320\\226\\n'") << true;
    QTest::newRow("character split between deliveries")
        << QStringLiteral("printf '\\320'; sleep 1; printf '\\226\\n'") << false;
}

// The test runs in a UTF-8 locale, so the local 8-bit encoding is UTF-8 here.
void TestCommandPage::chunksAreDecodedOneByOne()
{
    QFETCH(QString, script);
    QFETCH(bool, whole);
    ShellPage page(script);
    const Widgets w = widgetsOf(page);
    runAndWait(w, QStringLiteral("h"));
    const QString text = w.output->toPlainText();
    QCOMPARE(text.contains(QStringLiteral("Ж")), whole);
    QCOMPARE(text.contains(QChar::ReplacementCharacter), !whole);
}

void TestCommandPage::programThatCannotStart()
{
    QTemporaryDir dir;
    ShellPage page(QStringLiteral("true"), dir.filePath(QStringLiteral("no-such-program")));
    const Widgets w = widgetsOf(page);
    w.input->setText(QStringLiteral("h"));
    QTest::mouseClick(w.button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w.button->isEnabled(), kRunMs);
    QVERIFY(w.input->isEnabled());
    const QStringList lines = paragraphs(w.output);
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.first().startsWith(QStringLiteral("$ ") + dir.path()));
    QVERIFY(lines.last().startsWith(QStringLiteral("⚠ ")));
    QVERIFY(lines.last().size() > 2);
}

void TestCommandPage::programThatCrashes()
{
    ShellPage page(QStringLiteral("echo before; kill -9 $$"));
    const Widgets w = widgetsOf(page);
    runAndWait(w, QStringLiteral("h"));
    QVERIFY(w.input->isEnabled());
    const QStringList lines = paragraphs(w.output);
    const QRegularExpression finish(QStringLiteral("^— Завершено \\(код \\d+\\) —$"));
    QVERIFY2(finish.match(lines.last()).hasMatch(), qPrintable(lines.join(QLatin1Char('|'))));
    QCOMPARE(lines.at(lines.size() - 2), QString());
    // The error line comes before the finish line.
    QVERIFY(lines.at(lines.size() - 3).startsWith(QStringLiteral("⚠ ")));
    QVERIFY(lines.contains(QStringLiteral("before")));
}

namespace {

QPushButton *stopButtonOf(const CommandPage &page)
{
    auto *button = page.findChild<QPushButton *>(QStringLiteral("secondaryButton"));
    return button && button->text() == QStringLiteral("Остановить") ? button : nullptr;
}

} // namespace

void TestCommandPage::stopIsEnabledOnlyWhileRunning()
{
    ShellPage page(QStringLiteral("sleep 1"));
    const Widgets w = widgetsOf(page);
    QPushButton *stop = stopButtonOf(page);
    QVERIFY(stop);
    // Beside the run button, in the same row.
    auto *row = qobject_cast<QHBoxLayout *>(qobject_cast<QVBoxLayout *>(page.layout())->itemAt(2)->layout());
    QCOMPARE(row->itemAt(2)->widget(), stop);
    QVERIFY(!stop->isEnabled());

    // A refused host starts nothing, so there is nothing to stop.
    w.input->setText(QStringLiteral("-x"));
    QTest::mouseClick(w.button, Qt::LeftButton);
    QVERIFY(!stop->isEnabled());

    w.input->setText(QStringLiteral("h"));
    QTest::mouseClick(w.button, Qt::LeftButton);
    QVERIFY(stop->isEnabled());
    QVERIFY(!w.button->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(w.button->isEnabled(), kRunMs);
    QVERIFY(!stop->isEnabled());
    QCOMPARE(paragraphs(w.output).last(), kFinishedOk);
}

void TestCommandPage::stopEndsTheProgram_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("killed");

    // exec: the shell becomes the program, so the signal reaches it.
    QTest::newRow("ends when asked to terminate") << QStringLiteral("echo started; exec sleep 60") << 15 << false;
    QTest::newRow("ignores terminate, killed a second later")
        << QStringLiteral("trap '' TERM; echo started; while :; do sleep 0.1; done") << 9 << true;
    QTest::newRow("prints its own farewell and exits")
        << QStringLiteral("trap 'echo bye; exit 3' TERM; echo started; while :; do sleep 0.1; done") << 3 << false;
}

void TestCommandPage::stopEndsTheProgram()
{
    QFETCH(QString, script);
    QFETCH(int, code);
    QFETCH(bool, killed);

    ShellPage page(script);
    const Widgets w = widgetsOf(page);
    QPushButton *stop = stopButtonOf(page);
    QVERIFY(stop);
    w.input->setText(QStringLiteral("h"));
    QTest::mouseClick(w.button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(paragraphs(w.output).contains(QStringLiteral("started")), kRunMs);

    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(stop, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w.button->isEnabled(), kRunMs);
    const qint64 elapsed = clock.elapsed();
    QVERIFY(w.input->isEnabled());
    QVERIFY(!stop->isEnabled());

    // The specified finish line with the code the program got, and no crash report.
    const QStringList lines = paragraphs(w.output);
    QCOMPARE(lines.last(), QStringLiteral("— Завершено (код %1) —").arg(code));
    QVERIFY2(!w.output->toPlainText().contains(QStringLiteral("⚠")), qPrintable(lines.join(QLatin1Char('|'))));
    if (killed)
        QVERIFY2(elapsed >= 900, qPrintable(QString::number(elapsed)));
    else
        QVERIFY2(elapsed < 900, qPrintable(QString::number(elapsed)));

    // A run started at once is not ended by the grace period of the stop before it.
    if (killed)
        return;
    QTest::mouseClick(w.button, Qt::LeftButton);
    QVERIFY(stop->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(paragraphs(w.output).contains(QStringLiteral("started")), kRunMs);
    QTest::qWait(ProgramStopper::kGraceMs + 500);
    QVERIFY2(!w.button->isEnabled(), "the second run was ended by the first stop's timer");
    QTest::mouseClick(stop, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w.button->isEnabled(), kRunMs);
}

// Output areas keep the usual keys: Ctrl+A selects everything, Ctrl+C copies it.
void TestCommandPage::outputIsSelectedAndCopiedByKeys()
{
    ShellPage page(QStringLiteral("echo first; echo 'второй'"));
    const Widgets w = widgetsOf(page);
    runAndWait(w, QStringLiteral("h"));
    QGuiApplication::clipboard()->clear();
    w.output->setFocus();
    QTest::keyClick(w.output, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w.output, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), w.output->toPlainText());
    QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("второй")));
}

void TestCommandPage::outputWithoutLineBreaksDoesNotStall_data()
{
    QTest::addColumn<int>("megabytes");
    QTest::newRow("1 MB") << 1;
    QTest::newRow("10 MB") << 10;
}

// A `ping` that prints megabytes without a line break. A heartbeat timer
// measures how long the window goes without handling events while the page
// shows it. Laid out as one growing paragraph, 1 MB stalled the window for
// seconds and 10 MB took minutes.
void TestCommandPage::outputWithoutLineBreaksDoesNotStall()
{
    QFETCH(int, megabytes);
    QTemporaryDir dir;
    const qint64 bytes = qint64(megabytes) * 1024 * 1024;
    QVERIFY(writeScript(dir.filePath(QStringLiteral("ping")),
                        QStringLiteral("head -c %1 /dev/zero | tr '\\0' x\n").arg(bytes).toUtf8()));
    qputenv("PATH", dir.path().toLocal8Bit() + ':' + originalPath);

    PingPage page;
    page.resize(820, 580);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const Widgets w = widgetsOf(page);
    w.input->setText(QStringLiteral("127.0.0.1"));

    QElapsedTimer clock;
    qint64 lastBeat = 0;
    qint64 longestStall = 0;
    QTimer heartbeat;
    heartbeat.setInterval(10);
    connect(&heartbeat, &QTimer::timeout, &heartbeat, [&] {
        const qint64 now = clock.elapsed();
        longestStall = qMax(longestStall, now - lastBeat);
        lastBeat = now;
    });
    clock.start();
    heartbeat.start();
    QTest::mouseClick(w.button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w.button->isEnabled(), 60000);
    const qint64 total = clock.elapsed();
    heartbeat.stop();
    qInfo("%d MB without line breaks: shown in %lld ms, longest stall %lld ms", megabytes, total, longestStall);

    // Every byte shown once, in pieces after the command line.
    const QString text = paragraphs(w.output).mid(1).join(QString());
    QCOMPARE(text.count(QLatin1Char('x')), bytes);
    QVERIFY(w.output->document()->blockCount() <= 2000);
    QCOMPARE(paragraphs(w.output).last(), kFinishedOk);
    // Generous bounds, for sanitizer builds on a busy machine; the figures
    // measured are far below them.
    QVERIFY2(total < 30000, qPrintable(QString::number(total)));
    QVERIFY2(longestStall < 1000, qPrintable(QString::number(longestStall)));
}

void TestCommandPage::fastLinesAreShownWhole_data()
{
    QTest::addColumn<QString>("lineEnd");
    QTest::newRow("LF") << QStringLiteral("\\n");
    QTest::newRow("CR LF") << QStringLiteral("\\r\\n");
}

// Deliveries of hundreds of kilobytes of short lines: each line stays one
// paragraph, none cut in two, none lost, no empty one added, in order.
void TestCommandPage::fastLinesAreShownWhole()
{
    QFETCH(QString, lineEnd);
    constexpr int kLines = 60000;
    ShellPage page(QStringLiteral("awk 'BEGIN { for (i = 1; i <= %1; i++) printf \"line %d%2\", i }'")
                       .arg(kLines)
                       .arg(lineEnd));
    const Widgets w = widgetsOf(page);
    runAndWait(w, QStringLiteral("h"));

    QStringList lines = paragraphs(w.output);
    QCOMPARE(lines.size(), 2000);
    // The last line's break, then the finish line's own leading one.
    QCOMPARE(lines.takeLast(), kFinishedOk);
    QCOMPARE(lines.takeLast(), QString());
    QCOMPARE(lines.takeLast(), QString());
    QStringList expected;
    for (int i = kLines - int(lines.size()) + 1; i <= kLines; ++i)
        expected << QStringLiteral("line %1").arg(i);
    QCOMPARE(lines, expected);
}

QTEST_MAIN(TestCommandPage)
#include "tst_commandpage.moc"
