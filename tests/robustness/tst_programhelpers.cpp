// Helpers that a page's program starts and that slip out of its process
// group: one in a session of its own (setsid), one forked twice so that it
// lost its parent, a daemon that did both. "Остановить" and closing the page
// end them all, and none is left behind as a zombie. The test process takes
// orphans in as the application does at start-up.
#include "CommandPageSupport.h"
#include "PlatformProcess.h"
#include "ProgramStopper.h"
#include "TestFiles.h"
#include "TestWidgets.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

using namespace commandpage;
using namespace testsupport;

namespace {

// Runs a shell script with the host as its first argument.
class ShellPage : public CommandPage
{
public:
    explicit ShellPage(const QString &shellScript)
        : CommandPage(QStringLiteral("Shell"), QStringLiteral("Runs a script"), QStringLiteral("host"))
        , script(shellScript)
    {
    }
    QString program() const override { return QStringLiteral("/bin/sh"); }
    QStringList arguments(const QString &host) const override
    {
        return {QStringLiteral("-c"), script, QStringLiteral("sh"), host};
    }

private:
    QString script;
};

// `spawn DIR KIND...` starts one helper of each kind; each writes its process
// id to DIR/KIND.pid once it is set up and then sleeps for a minute (a
// short-lived helper for a second).
const QByteArray kSpawn = R"(dir=$1; shift
for kind in "$@"; do
    file="$dir/$kind.pid"
    case $kind in
    session) setsid sh -c 'echo $$ > "$0"; exec sleep 60' "$file" & ;;
    session-deaf) setsid sh -c 'trap "" TERM; echo $$ > "$0"; exec sleep 60' "$file" & ;;
    twice) ( sh -c 'echo $$ > "$0"; exec sleep 60' "$file" & ) ;;
    daemon) ( setsid sh -c 'echo $$ > "$0"; exec sleep 60' "$file" & ) ;;
    daemon-short) ( setsid sh -c 'echo $$ > "$0"; exec sleep 1' "$file" & ) ;;
    esac
done
for kind in "$@"; do
    while [ ! -s "$dir/$kind.pid" ]; do sleep 0.02; done
done
)";

// One process, told apart from a later one given the same number by its start time.
struct Helper
{
    QString kind;
    qint64 pid = 0;
    QByteArray started;
};

QByteArray startTimeOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // The 22nd field; the fields after the name start at the 3rd.
    return fields.size() > 19 ? fields.at(19) : QByteArray();
}

char stateOf(const Helper &helper)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(helper.pid));
    if (!stat.open(QIODevice::ReadOnly) || startTimeOf(helper.pid) != helper.started)
        return 0;
    const QByteArray line = stat.readAll();
    return line.at(line.lastIndexOf(')') + 2);
}

// Gone for good: neither running nor a zombie waiting to be reaped.
bool gone(const Helper &helper)
{
    return stateOf(helper) == 0;
}

QString describe(const QList<Helper> &helpers)
{
    QStringList parts;
    for (const Helper &h : helpers)
        parts << QStringLiteral("%1 %2 state %3").arg(h.kind).arg(h.pid).arg(stateOf(h) ? QChar::fromLatin1(stateOf(h)) : QLatin1Char('-'));
    return parts.join(QStringLiteral(", "));
}

QPushButton *stopButtonOf(const CommandPage &page)
{
    auto *button = page.findChild<QPushButton *>(QStringLiteral("secondaryButton"));
    return button && button->text() == QStringLiteral("Остановить") ? button : nullptr;
}

} // namespace

class TestProgramHelpers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void stopEndsHelpersOutsideTheGroup_data();
    void stopEndsHelpersOutsideTheGroup();
    void closingThePageEndsHelpers_data();
    void closingThePageEndsHelpers();
    void helpersOfAFinishedRunAreReapedAndEndWithThePage();
    void anotherPagesHelpersAreLeftAlone();
    void exitCodeStaysTheProgramsWhileHelpersEnd();

private:
    // A page whose program spawns `kinds` and then runs until stopped, or
    // finishes with `exitCode` if it is not negative.
    QString script(const QStringList &kinds, int exitCode = -1) const;
    // Starts the page and waits until every helper has told its number.
    bool startAndRead(const Widgets &w, const QStringList &kinds, QList<Helper> &helpers);

    QTemporaryDir dir;
    QList<Helper> spawned;
};

void TestProgramHelpers::initTestCase()
{
    QVERIFY(platform::inheritOrphans());
    QVERIFY(dir.isValid());
    QVERIFY(writeScript(dir.filePath(QStringLiteral("spawn")), kSpawn));
}

// A failed row leaves nothing running for the next.
void TestProgramHelpers::cleanup()
{
    for (const Helper &helper : std::as_const(spawned))
        if (!gone(helper))
            ::kill(static_cast<pid_t>(helper.pid), SIGKILL);
    spawned.clear();
    QDir(dir.path()).removeRecursively();
    QDir().mkpath(dir.path());
    QVERIFY(writeScript(dir.filePath(QStringLiteral("spawn")), kSpawn));
}

QString TestProgramHelpers::script(const QStringList &kinds, int exitCode) const
{
    const QString run = QStringLiteral("'%1' '%2' %3; echo started; ")
                            .arg(dir.filePath(QStringLiteral("spawn")), dir.path(), kinds.join(QLatin1Char(' ')));
    return run + (exitCode < 0 ? QStringLiteral("exec sleep 60") : QStringLiteral("exit %1").arg(exitCode));
}

bool TestProgramHelpers::startAndRead(const Widgets &w, const QStringList &kinds, QList<Helper> &helpers)
{
    w.input->setText(QStringLiteral("h"));
    QTest::mouseClick(w.button, Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return paragraphs(w.output).contains(QStringLiteral("started")); }, kRunMs))
        return false;
    for (const QString &kind : kinds) {
        QFile file(dir.filePath(kind + QStringLiteral(".pid")));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        Helper helper{kind, file.readAll().trimmed().toLongLong(), {}};
        helper.started = startTimeOf(helper.pid);
        if (helper.pid <= 0 || helper.started.isEmpty())
            return false;
        helpers << helper;
        spawned << helper;
    }
    return true;
}

void TestProgramHelpers::stopEndsHelpersOutsideTheGroup_data()
{
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<bool>("killed"); // one of them ends only when killed

    QTest::newRow("helper in a session of its own") << QStringList{QStringLiteral("session")} << false;
    QTest::newRow("helper forked twice, its parent gone") << QStringList{QStringLiteral("twice")} << false;
    QTest::newRow("daemon: own session, forked twice") << QStringList{QStringLiteral("daemon")} << false;
    QTest::newRow("all three at once")
        << QStringList{QStringLiteral("session"), QStringLiteral("twice"), QStringLiteral("daemon")} << false;
    QTest::newRow("helper in its own session deaf to terminate")
        << QStringList{QStringLiteral("session-deaf"), QStringLiteral("daemon")} << true;
}

// Before, only the process group was signalled: each of these helpers ran on
// for its whole minute after "Остановить".
void TestProgramHelpers::stopEndsHelpersOutsideTheGroup()
{
    QFETCH(QStringList, kinds);
    QFETCH(bool, killed);

    ShellPage page(script(kinds));
    const Widgets w = widgetsOf(page);
    QPushButton *stop = stopButtonOf(page);
    QVERIFY(stop);
    QList<Helper> helpers;
    QVERIFY(startAndRead(w, kinds, helpers));
    for (const Helper &helper : std::as_const(helpers))
        QVERIFY2(stateOf(helper) != 0 && stateOf(helper) != 'Z', qPrintable(describe(helpers)));

    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(stop, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w.button->isEnabled(), kRunMs);
    QCOMPARE(paragraphs(w.output).last(), QStringLiteral("— Остановлено пользователем —"));
    QTRY_VERIFY2_WITH_TIMEOUT(std::all_of(helpers.cbegin(), helpers.cend(), gone), qPrintable(describe(helpers)), 5000);
    const qint64 ended = clock.elapsed();
    if (killed)
        QVERIFY2(ended >= ProgramStopper::kGraceMs - 100, qPrintable(QString::number(ended)));
    else
        QVERIFY2(ended < ProgramStopper::kGraceMs - 100, qPrintable(QString::number(ended)));
}

void TestProgramHelpers::closingThePageEndsHelpers_data()
{
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<bool>("running"); // the program itself still runs when the page goes

    const QStringList all{QStringLiteral("session-deaf"), QStringLiteral("twice"), QStringLiteral("daemon")};
    QTest::newRow("program still running") << all << true;
    QTest::newRow("program finished, helpers left behind") << all << false;
}

// The window closes: the page goes away with its helpers, at once, and reaps
// them before it is gone.
void TestProgramHelpers::closingThePageEndsHelpers()
{
    QFETCH(QStringList, kinds);
    QFETCH(bool, running);

    auto page = std::make_unique<ShellPage>(script(kinds, running ? -1 : 0));
    const Widgets w = widgetsOf(*page);
    QList<Helper> helpers;
    QVERIFY(startAndRead(w, kinds, helpers));
    if (!running)
        QTRY_COMPARE_WITH_TIMEOUT(paragraphs(w.output).last(), kFinishedOk, kRunMs);
    QVERIFY2(std::none_of(helpers.cbegin(), helpers.cend(), gone), qPrintable(describe(helpers)));

    QElapsedTimer clock;
    clock.start();
    page.reset();
    const qint64 closing = clock.elapsed();
    QVERIFY2(std::all_of(helpers.cbegin(), helpers.cend(), gone), qPrintable(describe(helpers)));
    QVERIFY2(closing < 1000, qPrintable(QString::number(closing)));
    qInfo("page with %lld helpers gone in %lld ms", qint64(helpers.size()), closing);
}

// A run that finishes leaves its helpers running, as before; one that ends on
// its own is reaped, not left as a zombie, and the rest end with the page.
void TestProgramHelpers::helpersOfAFinishedRunAreReapedAndEndWithThePage()
{
    const QStringList kinds{QStringLiteral("daemon-short"), QStringLiteral("daemon")};
    auto page = std::make_unique<ShellPage>(script(kinds, 0));
    const Widgets w = widgetsOf(*page);
    QList<Helper> helpers;
    QVERIFY(startAndRead(w, kinds, helpers));
    QTRY_COMPARE_WITH_TIMEOUT(paragraphs(w.output).last(), kFinishedOk, kRunMs);

    // The short one ends a second after it started and is reaped soon after.
    QTRY_VERIFY2_WITH_TIMEOUT(gone(helpers.at(0)), qPrintable(describe(helpers)), 5000);
    QVERIFY2(!gone(helpers.at(1)), qPrintable(describe(helpers)));
    page.reset();
    QVERIFY2(gone(helpers.at(1)), qPrintable(describe(helpers)));
}

// Two pages run at once: stopping one touches neither the other's program
// nor its helpers, though every orphan of both comes to the same process.
void TestProgramHelpers::anotherPagesHelpersAreLeftAlone()
{
    const QStringList kinds{QStringLiteral("daemon"), QStringLiteral("twice")};
    ShellPage first(script(kinds));
    const Widgets a = widgetsOf(first);
    QList<Helper> firstHelpers;
    QVERIFY(startAndRead(a, kinds, firstHelpers));

    QDir(dir.path()).remove(QStringLiteral("daemon.pid"));
    QDir(dir.path()).remove(QStringLiteral("twice.pid"));
    ShellPage second(script(kinds));
    const Widgets b = widgetsOf(second);
    QList<Helper> secondHelpers;
    QVERIFY(startAndRead(b, kinds, secondHelpers));

    QTest::mouseClick(stopButtonOf(second), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(b.button->isEnabled(), kRunMs);
    // Past the grace period, when whatever was found is killed.
    QTest::qWait(ProgramStopper::kGraceMs + 300);
    QVERIFY2(std::all_of(secondHelpers.cbegin(), secondHelpers.cend(), gone), qPrintable(describe(secondHelpers)));
    QVERIFY2(std::none_of(firstHelpers.cbegin(), firstHelpers.cend(), gone), qPrintable(describe(firstHelpers)));
    QVERIFY(!a.button->isEnabled());

    QTest::mouseClick(stopButtonOf(first), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(a.button->isEnabled(), kRunMs);
    QTRY_VERIFY2_WITH_TIMEOUT(std::all_of(firstHelpers.cbegin(), firstHelpers.cend(), gone),
                              qPrintable(describe(firstHelpers)), 5000);
}

// Reaping adopted helpers must never take the program itself from QProcess,
// which would lose its exit code: helpers that end at the moment the program
// does, over several runs.
void TestProgramHelpers::exitCodeStaysTheProgramsWhileHelpersEnd()
{
    const QStringList kinds{QStringLiteral("daemon-short"), QStringLiteral("twice")};
    ShellPage page(QStringLiteral("'%1' '%2' %3; kill $(cat '%2/twice.pid'); exit 7")
                       .arg(dir.filePath(QStringLiteral("spawn")), dir.path(), kinds.join(QLatin1Char(' '))));
    const Widgets w = widgetsOf(page);
    for (int run = 0; run < 5; ++run) {
        runAndWait(w, QStringLiteral("h"));
        QCOMPARE(paragraphs(w.output).last(), QStringLiteral("— Завершено (код 7) —"));
        for (const QString &kind : kinds) {
            QFile file(dir.filePath(kind + QStringLiteral(".pid")));
            QVERIFY(file.open(QIODevice::ReadOnly));
            Helper helper{kind, file.readAll().trimmed().toLongLong(), {}};
            helper.started = startTimeOf(helper.pid);
            spawned << helper;
            file.close();
            QVERIFY(file.remove());
        }
    }
    // Each run's helpers are reaped once they end.
    QTRY_VERIFY2_WITH_TIMEOUT(std::all_of(spawned.cbegin(), spawned.cend(), gone), qPrintable(describe(spawned)), 5000);
}

QTEST_MAIN(TestProgramHelpers)
#include "tst_programhelpers.moc"
