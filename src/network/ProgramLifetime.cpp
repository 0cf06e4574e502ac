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
