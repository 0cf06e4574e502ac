#include "ProgramLifetime.h"

#include <QProcess>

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
    killTimer.setSingleShot(true);
    killTimer.setInterval(kGraceMs);
    connect(&killTimer, &QTimer::timeout, this, [this] {
        if (program.state() != QProcess::NotRunning)
            program.kill();
    });
    // The timer belongs to one run: a later run is never killed by it.
    connect(&program, &QProcess::finished, &killTimer, &QTimer::stop);
    // Forgotten as a run begins, before it can be stopped.
    connect(&program, &QProcess::stateChanged, this, [this](QProcess::ProcessState state) {
        if (state == QProcess::Starting)
            requested = false;
    });
}

void ProgramStopper::stop()
{
    if (program.state() == QProcess::NotRunning)
        return;
    requested = true;
    program.terminate();
    killTimer.start();
}
