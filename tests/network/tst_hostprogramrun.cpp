// The one way the network pages run a program for a typed host, and the
// command rules of both systems.
#include "HostHistory.h"
#include "HostProgramRun.h"
#include "ProgramCommand.h"

#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>

class TestHostProgramRun : public QObject
{
    Q_OBJECT

private slots:
    void pingRulesOfEachSystem_data();
    void pingRulesOfEachSystem();
    void traceProgramsOfEachSystem_data();
    void traceProgramsOfEachSystem();
    void startOutcomes_data();
    void startOutcomes();
    void outputIsDecodedAsItArrives();
};

void TestHostProgramRun::pingRulesOfEachSystem_data()
{
    QTest::addColumn<CommandSystem>("system");
    QTest::addColumn<LostRequests>("lost");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("locale");

    // Ten requests, one second for each reply, the host last: what the summary parser and progress expect.
    QTest::newRow("Windows, site check") << CommandSystem::Windows << LostRequests::AtTheEnd
                                         << QStringList{"-n", "10", "-w", "1000", "пример.рф"} << QString();
    // Windows prints a line for every request anyway.
    QTest::newRow("Windows, ping page") << CommandSystem::Windows << LostRequests::AsTheyHappen
                                        << QStringList{"-n", "10", "-w", "1000", "пример.рф"} << QString();
    // iputils prints its summary in the locale's wording; the parser reads the C wording.
    QTest::newRow("Linux, site check") << CommandSystem::Linux << LostRequests::AtTheEnd
                                       << QStringList{"-c", "10", "-W", "1", "пример.рф"} << QStringLiteral("C.UTF-8");
    // -O: "no answer yet for icmp_seq=N" before the next request goes.
    QTest::newRow("Linux, ping page") << CommandSystem::Linux << LostRequests::AsTheyHappen
                                      << QStringList{"-O", "-c", "10", "-W", "1", "пример.рф"}
                                      << QStringLiteral("C.UTF-8");
}

void TestHostProgramRun::pingRulesOfEachSystem()
{
    QFETCH(CommandSystem, system);
    QFETCH(LostRequests, lost);
    QFETCH(QStringList, arguments);
    QFETCH(QString, locale);
    const ProgramCommand ping = pingCommand(QStringLiteral("пример.рф"), system, lost);
    QCOMPARE(ping.name, QStringLiteral("ping"));
    QCOMPARE(ping.program, QStandardPaths::findExecutable(QStringLiteral("ping")));
    QCOMPARE(ping.arguments, arguments);
    QCOMPARE(ping.processEnvironment().value(QStringLiteral("LC_ALL"), QStringLiteral("(inherited)")),
             locale.isEmpty() ? QProcessEnvironment::systemEnvironment().value(QStringLiteral("LC_ALL"),
                                                                              QStringLiteral("(inherited)"))
                              : locale);
}

void TestHostProgramRun::traceProgramsOfEachSystem_data()
{
    QTest::addColumn<CommandSystem>("system");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("dirs");

    QTest::newRow("Windows") << CommandSystem::Windows << QStringList{"tracert"} << QStringList();
    // A user's path may lack /usr/sbin, where Debian installs traceroute.
    QTest::newRow("Linux") << CommandSystem::Linux << QStringList{"tracert", "traceroute", "tracepath"}
                           << QStringList{"/usr/sbin", "/sbin"};
}

void TestHostProgramRun::traceProgramsOfEachSystem()
{
    QFETCH(CommandSystem, system);
    QFETCH(QStringList, names);
    QFETCH(QStringList, dirs);
    QCOMPARE(traceProgramNames(system), names);
    QCOMPARE(traceSearchDirs(system), dirs);
}

namespace {

enum class Program { Prints, Missing };

// A program that prints its arguments, or one that is not there.
ProgramCommand commandIn(const QTemporaryDir &dir, Program program, const QString &host)
{
    ProgramCommand command;
    command.name = QStringLiteral("zelvarix-no-such-program");
    command.arguments = {host};
    if (program == Program::Missing)
        return command;
    command.program = dir.filePath(QStringLiteral("echoer"));
    QFile script(command.program);
    if (script.open(QIODevice::WriteOnly)) {
        script.write("#!/bin/sh\nprintf 'asked for %s\\n' \"$1\"\n");
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    return command;
}

} // namespace

void TestHostProgramRun::startOutcomes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Program>("program");
    QTest::addColumn<MissingProgram>("missing");
    QTest::addColumn<HostRunStart>("outcome");
    QTest::addColumn<bool>("remembered");
    QTest::addColumn<QString>("printed"); // empty: the start failed

    QTest::newRow("blanks") << "  \t " << Program::Prints << MissingProgram::Refuse << HostRunStart::EmptyHost
                            << false << QString();
    // A leading '-' would be read as an option of the program.
    QTest::newRow("option-like host") << " -oProxy " << Program::Prints << MissingProgram::Refuse
                                      << HostRunStart::InvalidHost << false << QString();
    // ping and tracert would read it as octal and reach 8.8.8.8.
    QTest::newRow("zero-padded address") << " 010.010.010.010 " << Program::Prints << MissingProgram::Refuse
                                         << HostRunStart::InvalidHost << false << QString();
    QTest::newRow("missing program refused") << "host-a.test" << Program::Missing << MissingProgram::Refuse
                                             << HostRunStart::ProgramMissing << false << QString();
    // Started by its bare name, the missing program fails the way the system reports it.
    QTest::newRow("missing program started by name") << "host-b.test" << Program::Missing
                                                     << MissingProgram::StartByName << HostRunStart::Started
                                                     << true << QString();
    QTest::newRow("trimmed host runs") << "  host-c.test  " << Program::Prints << MissingProgram::Refuse
                                       << HostRunStart::Started << true << "asked for host-c.test\n";
}

void TestHostProgramRun::startOutcomes()
{
    QFETCH(QString, typed);
    QFETCH(Program, program);
    QFETCH(MissingProgram, missing);
    QFETCH(HostRunStart, outcome);
    QFETCH(bool, remembered);
    QFETCH(QString, printed);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    HostProgramRun run([&](const QString &host) { return commandIn(dir, program, host); }, missing);
    QSignalSpy starting(&run, &HostProgramRun::starting);
    QSignalSpy failed(&run, &HostProgramRun::failed);
    QSignalSpy finished(&run, &HostProgramRun::finished);
    QString text;
    connect(&run, &HostProgramRun::output, this, [&](const QString &piece) { text += piece; });

    QCOMPARE(run.start(typed), outcome);
    const QString host = typed.trimmed();
    QCOMPARE(HostHistory::model()->stringList().contains(host), remembered);
    QCOMPARE(starting.count(), outcome == HostRunStart::Started ? 1 : 0);
    if (outcome != HostRunStart::Started) {
        QVERIFY(!run.isRunning());
        return;
    }
    QCOMPARE(starting.first().at(0).toString(), host);
    if (printed.isEmpty()) {
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(failed.first().at(0).value<QProcess::ProcessError>(), QProcess::FailedToStart);
        QCOMPARE(run.command().program, QStringLiteral("zelvarix-no-such-program"));
        QTest::qWait(100);
        QCOMPARE(finished.count(), 0);
    } else {
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.first().at(0).toInt(), 0);
        QCOMPARE(text, printed);
        QCOMPARE(failed.count(), 0);
    }
}

// Each delivery comes decoded with its bytes, and all of it arrives before
// the finish, however the program's output is cut.
void TestHostProgramRun::outputIsDecodedAsItArrives()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("slow"));
    QFile script(path);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nprintf 'Ответ 1\\n'; sleep 0.2; printf 'Ответ 2\\n'; printf 'хвост без конца строки'\n");
    script.close();
    QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));

    HostProgramRun run([&](const QString &) { return ProgramCommand{path, {}, {}, QStringLiteral("slow")}; },
                       MissingProgram::Refuse);
    QByteArray bytes;
    QString text;
    int pieces = 0;
    bool afterFinish = false;
    connect(&run, &HostProgramRun::output, this, [&](const QString &piece, const QByteArray &raw) {
        text += piece;
        bytes += raw;
        ++pieces;
        afterFinish = afterFinish || !run.isRunning();
    });
    QSignalSpy finished(&run, &HostProgramRun::finished);
    QCOMPARE(run.start(QStringLiteral("127.0.0.1")), HostRunStart::Started);
    QTRY_COMPARE(finished.count(), 1);
    QVERIFY(pieces >= 2);
    QCOMPARE(bytes, QByteArray("Ответ 1\nОтвет 2\nхвост без конца строки"));
    QCOMPARE(text, QStringLiteral("Ответ 1\nОтвет 2\nхвост без конца строки"));
}

QTEST_GUILESS_MAIN(TestHostProgramRun)
#include "tst_hostprogramrun.moc"
