#include "ProgramLifetime.h"

#include <QProcess>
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
}

void ProgramStopper::start(const QString &programPath, const QStringList &arguments)
{
    // The grace period belongs to the run that was stopped: a new run is never
    // killed by it.
    if (killTimer.isActive())
        killAll();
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
    // not hit.
    if (program.state() != QProcess::NotRunning || killTimer.isActive())
        group.kill();
    killTimer.stop();
    endProgram(program);
}

// The program first, so that its exit code is that of a kill as before.
void ProgramStopper::killAll()
{
    killTimer.stop();
    if (program.state() != QProcess::NotRunning)
        program.kill();
    group.kill();
}
