#include "ProgramStopper.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

void endProgram(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.disconnect();
    process.kill();
    process.waitForFinished();
}

ProgramStopper::ProgramStopper(QProcess &process, QObject *parent) : QObject(parent), program(process)
{
#ifdef Q_OS_WIN
    program.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *arguments) {
        arguments->flags |= platform::ProgramGroup::creationFlags();
    });
#else
    program.setChildProcessModifier([] { platform::ProgramGroup::enterOwnGroup(); });
#endif
    killTimer.setSingleShot(true);
    killTimer.setInterval(kGraceMs);
    // Runs on after the program itself has ended: a child that ignored the
    // request to terminate may still be running.
    connect(&killTimer, &QTimer::timeout, this, &ProgramStopper::killAll);
    // Forgotten as a run begins, before it can be stopped.
    connect(&program, &QProcess::stateChanged, this, [this](QProcess::ProcessState state) {
        if (state == QProcess::Starting)
            requested = false;
    });
    // Helpers the program left behind are now this process's to reap; held
    // from here, they are reaped as they end and killed with the page.
    reapTimer.setInterval(kReapMs);
    connect(&reapTimer, &QTimer::timeout, this, &ProgramStopper::reapHelpers);
    connect(&program, &QProcess::finished, this, [this] {
        group.findHelpers();
        reapHelpers();
    });
}

void ProgramStopper::start(const QString &programPath, const QStringList &arguments)
{
    // The grace period belongs to the run that was stopped: a new run is never
    // killed by it.
    if (killTimer.isActive())
        killAll();
    const std::string mark = group.markValue();
    if (!mark.empty()) {
        QProcessEnvironment environment = program.processEnvironment();
        if (environment.isEmpty())
            environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(platform::ProgramGroup::markName()), QString::fromStdString(mark));
        program.setProcessEnvironment(environment);
    }
    program.start(programPath, arguments, QIODevice::ReadWrite);
    if (program.processId() > 0)
        group.adopt(program.processId());
}

void ProgramStopper::stop()
{
    if (program.state() == QProcess::NotRunning)
        return;
    requested = true;
    if (!group.terminate())
        program.terminate();
    killTimer.start();
}

void ProgramStopper::end()
{
    // A group whose first process has been reaped is signalled only while a
    // stop is under way, so that a number since given to another group is
    // not hit; its helpers are held and ended one by one.
    if (program.state() != QProcess::NotRunning || killTimer.isActive())
        group.kill();
    else
        group.killHelpers();
    killTimer.stop();
    reapTimer.stop();
    endProgram(program);
    // Killed helpers end at once unless a disk holds them; any left is
    // reaped by the next group that reaps.
    group.reap(kEndWaitMs);
}

// The program first, so that its exit code is that of a kill as before.
void ProgramStopper::killAll()
{
    killTimer.stop();
    if (program.state() != QProcess::NotRunning)
        program.kill();
    group.kill();
    reapHelpers();
}

void ProgramStopper::reapHelpers()
{
    if (group.reap())
        reapTimer.start();
    else
        reapTimer.stop();
}
