#include "CommandPageSupport.h"
#include "LatencyGraph.h"
#include "NetworkIsolation.h"
#include "PingStatistics.h"
#include "PingPage.h"
#include "ProgramStopper.h"
#include "TestFiles.h"
#include "TestWidgets.h"
#include "TracePage.h"

#include <QApplication>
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
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <unistd.h>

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
    QString program() const override { return shellPath; }
    QStringList arguments(const QString &host) const override
    {
        return {QStringLiteral("-c"), script, QStringLiteral("sh"), host};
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
    void stopEndsWhatTheProgramStarted_data();
    void stopEndsWhatTheProgramStarted();
    void outputIsSelectedAndCopiedByKeys();
    void outputWithoutLineBreaksDoesNotStall_data();
    void outputWithoutLineBreaksDoesNotStall();
    void fastLinesAreShownWhole_data();
    void fastLinesAreShownWhole();
    void endlessPrinterKeepsMemoryAndStopsAtOnce();
    void droppedOutputIsWhatWouldScrollOff_data();
    void droppedOutputIsWhatWouldScrollOff();
    void outputWrapsBetweenWords_data();
    void outputWrapsBetweenWords();
    void pingFiguresFollowTheReplies_data();
    void pingFiguresFollowTheReplies();
    void silentHostIsSeenAsItHappens();
    void pingThatSendsNothingSaysSo_data();
    void pingThatSendsNothingSaysSo();
    void programEndingByItselfKeepsItsCode();
    void focusReturnsToTheInput_data();
    void focusReturnsToTheInput();
    void floodOfRepliesKeepsFiguresAndWindow();

private:
    // A script named `name` in `dir`, found first on the search path.
    bool fakeOnPath(const QTemporaryDir &dir, const QString &name, const QByteArray &body);

    QByteArray originalPath;
};

bool TestCommandPage::fakeOnPath(const QTemporaryDir &dir, const QString &name, const QByteArray &body)
{
    qputenv("PATH", dir.path().toLocal8Bit() + ':' + originalPath);
    return writeScript(dir.filePath(name), body);
}

namespace {

// Shown at the window's least size, as a person first sees it.
bool showAtLeastSize(QWidget &page)
{
    page.resize(820, 580);
    page.show();
    return QTest::qWaitForWindowExposed(&page);
}

} // namespace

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
    // The trace page's switch between its hop table and the output stands
    // right above the output.
    const int outputAt = page == QLatin1String("trace") ? 4 : 3;
    if (page == QLatin1String("trace")) {
        auto *switchRow = qobject_cast<QHBoxLayout *>(root->itemAt(3)->layout());
        QVERIFY(switchRow);
        QCOMPARE(switchRow->itemAt(0)->widget()->objectName(), QStringLiteral("hopViewTable"));
    }
    QCOMPARE(root->itemAt(outputAt)->widget(), w.output);
    QCOMPARE(root->stretch(outputAt), 1);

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
    QCOMPARE(page.program(), ping);

    w.input->setText(QStringLiteral("  127.0.0.1 "));
    QTest::mouseClick(w.button, Qt::LeftButton);
    QCOMPARE(paragraphs(w.output).value(0), QStringLiteral("$ %1 -O -c 10 -W 1 127.0.0.1").arg(ping));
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
    QCOMPARE(page.program(), QString());
    w.input->setText(QStringLiteral("127.0.0.1"));
    QTest::mouseClick(w.button, Qt::LeftButton);
    QTest::mouseClick(w.button, Qt::LeftButton);
    QCOMPARE(paragraphs(w.output), QStringList(2, QStringLiteral("⚠ Исполняемый файл не найден.")));
    QVERIFY(w.button->isEnabled());

    // Looked up on every run: once `ping` is back it is found.
    qputenv("PATH", originalPath);
    QCOMPARE(page.program(), QStandardPaths::findExecutable(QStringLiteral("ping")));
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

// Types `host`, clicks the run button and waits until the program has printed `line`.
bool startAndWaitFor(const Widgets &w, const QString &host, const QString &line)
{
    w.input->setText(host);
    QTest::mouseClick(w.button, Qt::LeftButton);
    return QTest::qWaitFor([&] { return paragraphs(w.output).contains(line); }, kRunMs);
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
    QTest::addColumn<bool>("killed");

    // exec: the shell becomes the program, so the signal reaches it.
    QTest::newRow("ends when asked to terminate") << QStringLiteral("echo started; exec sleep 60") << false;
    QTest::newRow("ignores terminate, killed a second later")
        << QStringLiteral("trap '' TERM; echo started; while :; do sleep 0.1; done") << true;
    QTest::newRow("prints its own farewell and exits with a code of its own")
        << QStringLiteral("trap 'echo bye; exit 3' TERM; echo started; while :; do sleep 0.1; done") << false;
}

void TestCommandPage::stopEndsTheProgram()
{
    QFETCH(QString, script);
    QFETCH(bool, killed);

    ShellPage page(script);
    const Widgets w = widgetsOf(page);
    QPushButton *stop = stopButtonOf(page);
    QVERIFY(stop);
    QVERIFY(startAndWaitFor(w, QStringLiteral("h"), QStringLiteral("started")));

    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(stop, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w.button->isEnabled(), kRunMs);
    const qint64 elapsed = clock.elapsed();
    QVERIFY(w.input->isEnabled());
    QVERIFY(!stop->isEnabled());

    // Who ended it, after an empty line, and nothing else: neither the code of
    // the signal (15, 9) nor the one the program chose on its way out, nor a
    // crash report.
    const QStringList lines = paragraphs(w.output);
    QCOMPARE(lines.last(), QStringLiteral("— Остановлено пользователем —"));
    QCOMPARE(lines.at(lines.size() - 2), QString());
    QVERIFY2(!w.output->toPlainText().contains(QStringLiteral("код")), qPrintable(lines.join(QLatin1Char('|'))));
    QVERIFY2(!w.output->toPlainText().contains(QStringLiteral("⚠")), qPrintable(lines.join(QLatin1Char('|'))));
    QCOMPARE(lines.count(QStringLiteral("— Остановлено пользователем —")), 1);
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

namespace {

// Whether process `pid` has ended: gone, or a zombie that its new parent has
// not reaped yet (a container's first process may never reap it).
bool processEnded(qint64 pid)
{
    if (::kill(static_cast<pid_t>(pid), 0) != 0)
        return errno == ESRCH;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype name = line.lastIndexOf(')');
    return name < 0 || line.mid(name + 2, 1) == "Z";
}

} // namespace

void TestCommandPage::stopEndsWhatTheProgramStarted_data()
{
    QTest::addColumn<QString>("child");
    QTest::addColumn<bool>("killed");

    // Each helper writes its own process id once it is set up; "$0" is the file.
    QTest::newRow("helper in the background")
        << QStringLiteral("sh -c 'echo $$ > \"$0\"; exec sleep 60'") << false;
    // Ignored signals stay ignored across exec: only the kill ends it.
    QTest::newRow("helper that ignores terminate")
        << QStringLiteral("sh -c 'trap \"\" TERM; echo $$ > \"$0\"; exec sleep 60'") << true;
    QTest::newRow("helper with its output elsewhere")
        << QStringLiteral("sh -c 'echo $$ > \"$0\"; exec sleep 60 >/dev/null 2>&1'") << false;
}

// A program that started a helper of its own (a script running `ping` in the
// background): "Остановить" ends the helper too, not only the program. Before,
// the helper ran on for its whole minute.
void TestCommandPage::stopEndsWhatTheProgramStarted()
{
    QFETCH(QString, child);
    QFETCH(bool, killed);
    QTemporaryDir dir;
    const QString pidFile = dir.filePath(QStringLiteral("helper.pid"));
    ShellPage page(QStringLiteral("%1 '%2' &\nwhile [ ! -s '%2' ]; do sleep 0.05; done; echo started; wait")
                       .arg(child, pidFile));
    const Widgets w = widgetsOf(page);
    QPushButton *stop = stopButtonOf(page);
    QVERIFY(stop);
    QVERIFY(startAndWaitFor(w, QStringLiteral("h"), QStringLiteral("started")));
    QFile file(pidFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const qint64 helper = file.readAll().trimmed().toLongLong();
    QVERIFY(helper > 0);
    QVERIFY(!processEnded(helper));

    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(stop, Qt::LeftButton);
    // The page is ready as soon as the program itself has ended.
    QTRY_VERIFY_WITH_TIMEOUT(w.button->isEnabled(), kRunMs);
    QVERIFY2(clock.elapsed() < 900, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(paragraphs(w.output).last(), QStringLiteral("— Остановлено пользователем —"));
    QTRY_VERIFY_WITH_TIMEOUT(processEnded(helper), 5000);
    const qint64 ended = clock.elapsed();
    if (killed)
        QVERIFY2(ended >= ProgramStopper::kGraceMs - 100, qPrintable(QString::number(ended)));
    else
        QVERIFY2(ended < ProgramStopper::kGraceMs - 100, qPrintable(QString::number(ended)));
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
    QVERIFY(fakeOnPath(dir, QStringLiteral("ping"),
                       QStringLiteral("head -c %1 /dev/zero | tr '\\0' x\n").arg(bytes).toUtf8()));

    PingPage page;
    QVERIFY(showAtLeastSize(page));
    const Widgets w = widgetsOf(page);
    w.input->setText(QStringLiteral("127.0.0.1"));

    const std::optional<MeasuredRun> run = runMeasured(w, 60000);
    QVERIFY(run);
    const qint64 total = run->totalMs;
    const qint64 longestStall = run->longestStallMs;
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

// Hundreds of kilobytes of short lines at once: each line stays one
// paragraph, none cut in two, none lost, no empty one added, in order.
void TestCommandPage::fastLinesAreShownWhole()
{
    QFETCH(QString, lineEnd);
    constexpr int kLines = 60000;
    // One write into a pipe made large enough to hold it (F_SETPIPE_SZ), so
    // the cuts between deliveries, which the program decides, do not fall
    // among the lines the area keeps: what is checked is the page's own cutting.
    ShellPage page(QStringLiteral("perl -e 'fcntl(STDOUT, 1031, 1 << 20); "
                                  "syswrite(STDOUT, join(\"\", map { \"line $_%2\" } 1..%1))'")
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

// A `ping` that prints without end, faster than any window can show. What
// cannot be shown before it scrolls off is dropped, so memory stays flat and
// "Остановить" leaves nothing to catch up on. Unbounded, the backlog grew by
// megabytes a second and the page stayed busy for seconds after the stop.
// ZELVARIX_ENDLESS_SECONDS runs it longer, for a manual measure.
void TestCommandPage::endlessPrinterKeepsMemoryAndStopsAtOnce()
{
    const int seconds = qMax(6, qEnvironmentVariableIntValue("ZELVARIX_ENDLESS_SECONDS"));
    QTemporaryDir dir;
    QVERIFY(fakeOnPath(dir, QStringLiteral("ping"), "exec yes\n"));

    PingPage page;
    QVERIFY(showAtLeastSize(page));
    const Widgets w = widgetsOf(page);
    QPushButton *stop = stopButtonOf(page);
    QVERIFY(stop);
    QVERIFY(startAndWaitFor(w, QStringLiteral("127.0.0.1"), QStringLiteral("y")));
    StallMeter meter;

    // Measured from when the output area is full and the printer at full speed.
    QTest::qWait(2000);
    const qint64 before = residentBytes();
    QTest::qWait((seconds - 2) * 1000);
    const qint64 after = residentBytes();
    QVERIFY(before > 0 && after > 0);
    QVERIFY2(!w.button->isEnabled(), "the printer ended on its own");

    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(stop, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w.button->isEnabled(), 300000);
    const qint64 readyMs = clock.elapsed();
    const qint64 growth = (after - before) / 1024;
    qInfo("endless printer, %d s: memory %lld KiB more after the first 2 s, ready %lld ms after stop, "
          "longest stall %lld ms",
          seconds, growth, readyMs, meter.longestStall());

#ifndef __SANITIZE_ADDRESS__
    // AddressSanitizer holds freed memory back for a while (256 MB by default),
    // so resident memory tells nothing there.
    QVERIFY2(growth < 20 * 1024, qPrintable(QString::number(growth)));
#endif
    QVERIFY2(readyMs < 1000, qPrintable(QString::number(readyMs)));
    // The last lines the program printed are on screen, then how it ended.
    const QStringList lines = paragraphs(w.output);
    QCOMPARE(lines.size(), 2000);
    QCOMPARE(lines.at(lines.size() - 2), QString());
    QCOMPARE(lines.last(), QStringLiteral("— Остановлено пользователем —"));
    for (const QString &line : lines)
        QVERIFY2(line == QLatin1String("y") || line.isEmpty() || line.startsWith(QStringLiteral("— ")),
                 qPrintable(line));
}

void TestCommandPage::droppedOutputIsWhatWouldScrollOff_data()
{
    QTest::addColumn<QStringList>("deliveries");

    const QString many = QStringLiteral("a\nb\nc\nd\ne\nf\ng\nh");
    QTest::newRow("one delivery, more lines than kept") << QStringList{many};
    QTest::newRow("exactly as many lines as kept") << QStringList{QStringLiteral("1\n2\n3\n4\n5")};
    QTest::newRow("trailing break") << QStringList{many + QLatin1Char('\n')};
    QTest::newRow("CR LF counts once") << QStringList{QStringLiteral("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng")};
    QTest::newRow("lone CR") << QStringList{QStringLiteral("a\rb\rc\rd\re\rf\rg")};
    QTest::newRow("paragraph separator") << QStringList{QStringLiteral("a\u2029b\u2029c\u2029d\u2029e\u2029f")};
    QTest::newRow("empty lines") << QStringList{QStringLiteral("\n\n\n\n\n\n\nlast")};
    QTest::newRow("many short deliveries")
        << QStringList{QStringLiteral("1"), QStringLiteral("2\n3"), QStringLiteral("4"), QStringLiteral("5\n6\n"),
                       QStringLiteral("7"), QStringLiteral("8")};
    QTest::newRow("a long one after short ones")
        << QStringList{QStringLiteral("1"), QStringLiteral("2"), many, QStringLiteral("tail")};
    QTest::newRow("fewer lines than kept") << QStringList{QStringLiteral("x\ny"), QStringLiteral("z")};
    QTest::newRow("empty delivery") << QStringList{QString(), QStringLiteral("x")};
}

// An area that keeps five lines, given the output whole, against one given
// only what the page keeps of it: the two show the same lines.
void TestCommandPage::droppedOutputIsWhatWouldScrollOff()
{
    QFETCH(QStringList, deliveries);
    constexpr int kKept = 5;
    const QStringList earlier{QStringLiteral("old 1"), QStringLiteral("old 2")};

    QPlainTextEdit whole;
    QPlainTextEdit trimmed;
    QPlainTextEdit queued;
    for (QPlainTextEdit *area : {&whole, &trimmed, &queued}) {
        area->document()->setMaximumBlockCount(kKept);
        for (const QString &line : earlier)
            area->appendPlainText(line);
    }
    // Pieces of two lines: cut inside every delivery of more.
    OutputBacklog backlog(kKept, 2);
    backlog.append(deliveries);
    QVERIFY(backlog.lineCount() <= kKept);
    while (!backlog.isEmpty())
        queued.appendPlainText(backlog.takeFirst());
    for (const QString &text : deliveries) {
        whole.appendPlainText(text);
        trimmed.appendPlainText(lastOutputLines(text, kKept));
    }
    QCOMPARE(paragraphs(&trimmed), paragraphs(&whole));
    QCOMPARE(paragraphs(&queued), paragraphs(&whole));
    QCOMPARE(backlog.lineCount(), 0);
}

void TestCommandPage::outputWrapsBetweenWords_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("words");
    // Printed by a run before the one looked at, or nothing.
    QTest::addColumn<QString>("earlier");

    QString replies;
    for (int i = 1; i <= 12; ++i)
        replies += QStringLiteral("64 bytes from 127.0.0.1: icmp_seq=%1 ttl=64 time=0.092 ms; ").arg(i);
    QString hops;
    for (int i = 1; i <= 12; ++i)
        hops += QStringLiteral(" %1  router-%1.example.net (10.0.0.%1)  1.201 ms  1.350 ms  1.402 ms").arg(i);
    QTest::newRow("ping replies") << QStringLiteral("ping") << replies.trimmed() << true << QString();
    QTest::newRow("trace hops") << QStringLiteral("tracert") << hops.trimmed() << true << QString();
    // One word longer than the area still breaks, where the line ends.
    QTest::newRow("no blanks") << QStringLiteral("ping") << QString(3000, QLatin1Char('x')) << false << QString();
    // Output without blanks is broken anywhere for the rest of its run only.
    QTest::newRow("after a run without blanks")
        << QStringLiteral("ping") << replies.trimmed() << true << QString(20000, QLatin1Char('x'));
}

// A long line of the program's output wraps between words, never inside one
// ("0.0 / 92 ms"); a word longer than the whole area is broken anyway.
void TestCommandPage::outputWrapsBetweenWords()
{
    QFETCH(QString, page);
    QFETCH(QString, line);
    QFETCH(bool, words);
    QFETCH(QString, earlier);
    QTemporaryDir dir;
    const QString once = dir.filePath(QStringLiteral("once"));
    QVERIFY(fakeOnPath(dir, page,
                       QStringLiteral("if [ -n '%2' ] && [ ! -e '%3' ]; then : > '%3'; printf '%s\\n' '%2';\n"
                                      "else printf '%s\\n' '%1'; fi\n")
                           .arg(line, earlier, once)
                           .toUtf8()));

    std::unique_ptr<CommandPage> p;
    if (page == QLatin1String("ping"))
        p = std::make_unique<PingPage>();
    else
        p = std::make_unique<TracePage>();
    QVERIFY(showAtLeastSize(*p));
    const Widgets w = widgetsOf(*p);
    // The trace page shows its hop table first; the output is one click away.
    if (auto *outputView = p->findChild<QPushButton *>(QStringLiteral("hopViewOutput")))
        QTest::mouseClick(outputView, Qt::LeftButton);
    if (!earlier.isEmpty())
        runAndWait(w, QStringLiteral("127.0.0.1"));
    runAndWait(w, QStringLiteral("127.0.0.1"));

    QTextBlock block = w.output->document()->begin();
    while (block.isValid() && block.text() != line)
        block = block.next();
    QVERIFY2(block.isValid(), qPrintable(paragraphs(w.output).join(QLatin1Char('|'))));
    w.output->document()->documentLayout()->blockBoundingRect(block);
    const QTextLayout *layout = block.layout();
    QVERIFY(layout && layout->lineCount() > 2);
    const qreal width = w.output->viewport()->width();
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine row = layout->lineAt(i);
        QVERIFY2(row.naturalTextWidth() <= width, qPrintable(QString::number(i)));
        if (i == 0 || !words)
            continue;
        const qsizetype start = row.textStart();
        QVERIFY2(line.at(start - 1) == QLatin1Char(' '),
                 qPrintable(QStringLiteral("broken inside a word: \"%1|%2\"")
                                .arg(line.mid(start - 10, 10), line.mid(start, 10))));
    }
}

void TestCommandPage::pingFiguresFollowTheReplies_data()
{
    QTest::addColumn<QString>("rest"); // what the fake prints after a pause
    QTest::addColumn<bool>("stopped");
    QTest::newRow("runs to its end") << QStringLiteral("tail -n +6") << false;
    QTest::newRow("stopped part way") << QStringLiteral("sleep 30; tail -n +6") << true;
}

// The figures under the output are those of the replies shown so far, and
// stay when the run ends or is stopped.
void TestCommandPage::pingFiguresFollowTheReplies()
{
    QFETCH(QString, rest);
    QFETCH(bool, stopped);
    const QString data = QStringLiteral(ZELVARIX_TEST_DATA "/linux-partial-loss.txt");
    QFile file(data);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString whole = QString::fromUtf8(file.readAll());
    const QString firstFive = whole.section(QLatin1Char('\n'), 0, 4) + QLatin1Char('\n');
    QTemporaryDir dir;
    QVERIFY(fakeOnPath(dir, QStringLiteral("ping"),
                       QStringLiteral("head -n 5 '%1'\nsleep 1\n%2 '%1'\n").arg(data, rest).toUtf8()));

    PingPage page;
    QVERIFY(showAtLeastSize(page));
    const Widgets w = widgetsOf(page);
    auto *figures = page.findChild<QLabel *>(QStringLiteral("pingStatistics"));
    auto *graph = page.findChild<LatencyGraph *>();
    QVERIFY(figures && graph);
    QVERIFY(figures->text().isEmpty());
    QVERIFY(!graph->isVisible());

    w.input->setText(QStringLiteral("127.0.0.1"));
    QTest::mouseClick(w.button, Qt::LeftButton);
    PingStatisticsReader soFar;
    soFar.feed(firstFive);
    QTRY_COMPARE(figures->text(), pingStatisticsText(soFar.statistics()));
    QVERIFY(!figures->text().isEmpty());
    QVERIFY(graph->isVisible());
    QVERIFY(!w.button->isEnabled());

    PingStatisticsReader expected;
    if (stopped) {
        auto *stop = page.findChild<QPushButton *>(QStringLiteral("secondaryButton"));
        QVERIFY(stop);
        QTest::mouseClick(stop, Qt::LeftButton);
        expected.feed(firstFive);
    } else {
        expected.feed(whole);
    }
    expected.finish();
    QTRY_VERIFY_WITH_TIMEOUT(w.button->isEnabled(), kRunMs);
    QCOMPARE(figures->text(), pingStatisticsText(expected.statistics()));
    const auto &latencies = expected.statistics().latencies;
    QCOMPARE(graph->lostMarks().size(),
             size_t(std::count(latencies.begin(), latencies.end(), std::nullopt)));
}

// The real `ping` of a host that never answers: loopback of the test's own
// network namespace made to ignore echo requests. Each lost request shows
// about a second after it went, in the output, the figures and the graph;
// the figures line is never blank while the run goes on.
void TestCommandPage::silentHostIsSeenAsItHappens()
{
    const QString isolation = networkIsolationProblem();
    if (!isolation.isEmpty())
        QFAIL(qPrintable(isolation)); // never touch the machine's own settings
    QFile ignore(QStringLiteral("/proc/sys/net/ipv4/icmp_echo_ignore_all"));
    QVERIFY(ignore.open(QIODevice::WriteOnly));
    QVERIFY(ignore.write("1\n") > 0);
    ignore.close();
    auto restore = qScopeGuard([&ignore] {
        if (ignore.open(QIODevice::WriteOnly))
            ignore.write("0\n");
    });

    PingPage page;
    QVERIFY(showAtLeastSize(page));
    const Widgets w = widgetsOf(page);
    auto *figures = page.findChild<QLabel *>(QStringLiteral("pingStatistics"));
    auto *graph = page.findChild<LatencyGraph *>();
    QPushButton *stop = stopButtonOf(page);
    QVERIFY(figures && graph && stop);
    bool blankWhileRunning = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, &page, [&] {
        if (!w.button->isEnabled() && figures->text().isEmpty())
            blankWhileRunning = true;
    });
    watch.start(5);

    QElapsedTimer clock;
    w.input->setText(QStringLiteral("127.0.0.1"));
    clock.start();
    QTest::mouseClick(w.button, Qt::LeftButton);
    QCOMPARE(figures->text(), QStringLiteral("Ожидание ответа на первый запрос…"));

    // Request N goes at about N - 1 seconds and is told lost a second later.
    for (int lost = 1; lost <= 3; ++lost) {
        const QString text = QStringLiteral("Отправлено: %1, получено: 0, потери: 100 %").arg(lost);
        QTRY_COMPARE_WITH_TIMEOUT(figures->text(), text, 5000);
        const qint64 at = clock.elapsed();
        QVERIFY2(at < lost * 1000 + 1500, qPrintable(QStringLiteral("request %1 told lost after %2 ms").arg(lost).arg(at)));
        QVERIFY(paragraphs(w.output).join(QLatin1Char('\n')).contains(QStringLiteral("no answer yet for icmp_seq=%1").arg(lost)));
        QCOMPARE(graph->lostMarks().size(), size_t(lost));
        QVERIFY(graph->segments().empty());
        QVERIFY(!w.button->isEnabled());
    }
    QTest::mouseClick(stop, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w.button->isEnabled(), kRunMs);
    QVERIFY(figures->text().startsWith(QStringLiteral("Отправлено: ")));
    QVERIFY(figures->text().endsWith(QStringLiteral(", получено: 0, потери: 100 %")));
    QCOMPARE(paragraphs(w.output).last(), QStringLiteral("— Остановлено пользователем —"));
    QVERIFY(!blankWhileRunning);
}

void TestCommandPage::pingThatSendsNothingSaysSo_data()
{
    QTest::addColumn<QByteArray>("fake");
    QTest::newRow("unknown name") << QByteArray("#!/bin/sh\necho \"ping: $6: Name or service not known\"; exit 2\n");
    QTest::newRow("cannot start") << QByteArray("#!/no/such/shell\n");
}

// A run over before any request went leaves no "awaiting" behind.
void TestCommandPage::pingThatSendsNothingSaysSo()
{
    QFETCH(QByteArray, fake);
    QTemporaryDir dir;
    qputenv("PATH", dir.path().toLocal8Bit() + ':' + originalPath);
    QVERIFY(writeExecutable(dir.filePath(QStringLiteral("ping")), fake));
    PingPage page;
    const Widgets w = widgetsOf(page);
    auto *figures = page.findChild<QLabel *>(QStringLiteral("pingStatistics"));
    QVERIFY(figures);
    runAndWait(w, QStringLiteral("nosuch.zelvarix.test"));
    QCOMPARE(figures->text(), QStringLiteral("Запросы не отправлены"));
}

void TestCommandPage::programEndingByItselfKeepsItsCode()
{
    ShellPage page(QStringLiteral("echo partly; exit 4"));
    const Widgets w = widgetsOf(page);
    runAndWait(w, QStringLiteral("h"));
    const QStringList lines = paragraphs(w.output);
    QCOMPARE(lines.last(), QStringLiteral("— Завершено (код 4) —"));
    QVERIFY(!lines.contains(QStringLiteral("— Остановлено пользователем —")));
}

void TestCommandPage::focusReturnsToTheInput_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("start"); // how the run is started
    QTest::addColumn<QString>("during"); // what the person does while it runs
    QTest::addColumn<QString>("after"); // where the focus is once it has ended

    const QString shortRun = QStringLiteral("sleep 0.5; echo done");
    QTest::newRow("typed, clicked, ends by itself") << shortRun << "click" << "" << "input";
    QTest::newRow("typed, Tab to the button, Space") << shortRun << "keys" << "" << "input";
    QTest::newRow("stopped by keys") << QStringLiteral("echo started; exec sleep 60") << "keys" << "space"
                                     << "input";
    QTest::newRow("stopped by a click") << QStringLiteral("echo started; exec sleep 60") << "click" << "click stop"
                                        << "input";
    QTest::newRow("moved to the output meanwhile") << QStringLiteral("echo started; sleep 1") << "click"
                                                   << "output" << "output";
    QTest::newRow("program that cannot start") << QString() << "keys" << "" << "input";
}

// The focus waits on "Остановить" while the run goes on and comes back to the
// input when it ends; it never falls to the navigation beside the page.
void TestCommandPage::focusReturnsToTheInput()
{
    QFETCH(QString, script);
    QFETCH(QString, start);
    QFETCH(QString, during);
    QFETCH(QString, after);

    QWidget window;
    auto *row = new QHBoxLayout(&window);
    auto *navigation = new QPushButton(QStringLiteral("Ping"), &window);
    row->addWidget(navigation);
    QTemporaryDir dir;
    auto *page = script.isEmpty() ? new ShellPage(QStringLiteral("true"), dir.filePath(QStringLiteral("no-such-shell")))
                                  : new ShellPage(script);
    row->addWidget(page, 1);
    window.resize(820, 580);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const Widgets w = widgetsOf(*page);
    QPushButton *stop = stopButtonOf(*page);
    QVERIFY(stop);

    QTest::mouseClick(w.input, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), w.input);
    QTest::keyClicks(w.input, QStringLiteral("h"));
    if (start == QLatin1String("click")) {
        QTest::mouseClick(w.button, Qt::LeftButton);
    } else {
        QTest::keyClick(w.input, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.button);
        QTest::keyClick(w.button, Qt::Key_Space);
    }
    if (!script.isEmpty()) {
        QVERIFY(!w.button->isEnabled());
        QCOMPARE(QApplication::focusWidget(), stop);
    }
    if (!during.isEmpty()) {
        QTRY_VERIFY_WITH_TIMEOUT(paragraphs(w.output).contains(QStringLiteral("started")), kRunMs);
        if (during == QLatin1String("space"))
            QTest::keyClick(stop, Qt::Key_Space);
        else if (during == QLatin1String("click stop"))
            QTest::mouseClick(stop, Qt::LeftButton);
        else
            QTest::mouseClick(w.output->viewport(), Qt::LeftButton);
    }
    QTRY_VERIFY_WITH_TIMEOUT(w.button->isEnabled(), kRunMs);
    QWidget *expected = after == QLatin1String("input") ? static_cast<QWidget *>(w.input) : w.output;
    QTRY_COMPARE(QApplication::focusWidget(), expected);
    QVERIFY(!navigation->hasFocus());
    // Typing goes on where it was.
    if (after == QLatin1String("input")) {
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
        QCOMPARE(w.input->text(), QStringLiteral("h2"));
    }
}

// A `ping` that prints 300 000 reply lines of the Windows form, one with a
// time no double holds: the figures stay within what one run can send and
// finite, and the window keeps answering meanwhile.
void TestCommandPage::floodOfRepliesKeepsFiguresAndWindow()
{
    QTemporaryDir dir;
    QVERIFY(fakeOnPath(dir, QStringLiteral("ping"),
                       "awk 'BEGIN { z = \"\"; for (i = 0; i < 400; i++) z = z \"0\";"
                       " print \"Reply from 127.0.0.1: bytes=32 time=1\" z \"ms TTL=128\";"
                       " for (i = 0; i < 300000; i++) print \"Reply from 127.0.0.1: bytes=32 time=2ms TTL=128\" }'\n"));
    PingPage page;
    QVERIFY(showAtLeastSize(page));
    const Widgets w = widgetsOf(page);
    auto *figures = page.findChild<QLabel *>(QStringLiteral("pingStatistics"));
    QVERIFY(figures);
    w.input->setText(QStringLiteral("127.0.0.1"));
    const std::optional<MeasuredRun> run = runMeasured(w, 120000);
    QVERIFY(run);
    qInfo("300000 reply lines: read in %lld ms, longest stall %lld ms (%lld ms of the window's own work)",
          run->totalMs, run->longestStallMs, run->longestBusyMs);
    const QString text = figures->text();
    QVERIFY2(text.startsWith(QStringLiteral("Отправлено: 65535, получено: 65535, потери: 0 %")), qPrintable(text));
    for (const char *word : {"inf", "nan"})
        QVERIFY2(!text.contains(QLatin1String(word), Qt::CaseInsensitive), qPrintable(text));
    QVERIFY2(run->longestBusyMs < kOwnWorkMs, qPrintable(QString::number(run->longestBusyMs)));
    QVERIFY2(run->longestStallMs < kTurnMs, qPrintable(QString::number(run->longestStallMs)));
}

QTEST_MAIN(TestCommandPage)
#include "tst_commandpage.moc"
