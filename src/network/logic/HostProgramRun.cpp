#include "HostProgramRun.h"

#include "HostHistory.h"
#include "HostInput.h"
#include "ProgramStopper.h"
#include "ProgramOutputText.h"

#include <utility>

HostProgramRun::HostProgramRun(CommandFor makeCommand, MissingProgram whenMissing, QObject *parent)
    : QObject(parent)
    , commandFor(std::move(makeCommand))
    , missing(whenMissing)
{
    stopper = new ProgramStopper(process, this);
    process.setProcessChannelMode(QProcess::MergedChannels);
    connect(&process, &QProcess::readyReadStandardOutput, this, &HostProgramRun::readOutput);
    connect(&process, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus exitStatus) {
        // What the program printed last is read before it is reported ended.
        readOutput();
        emit finished(exitCode, exitStatus);
    });
    connect(&process, &QProcess::errorOccurred, this, &HostProgramRun::failed);
}

HostProgramRun::~HostProgramRun()
{
    stopper->end();
}

HostRunStart HostProgramRun::start(const QString &typed)
{
    if (isRunning())
        return HostRunStart::Started;
    const QString host = typed.trimmed();
    switch (checkHost(host, HostUse::ProgramArgument)) {
    case HostCheck::Empty:
        return HostRunStart::EmptyHost;
    case HostCheck::Invalid:
        return HostRunStart::InvalidHost;
    case HostCheck::Ok:
        break;
    }
    ProgramCommand command = commandFor(host);
    if (command.program.isEmpty()) {
        if (missing == MissingProgram::Refuse)
            return HostRunStart::ProgramMissing;
        command.program = command.name;
    }
    current = std::move(command);
    HostHistory::remember(host);
    emit starting(host, current);
    process.setProcessEnvironment(current.processEnvironment());
    // A failed start may be reported from inside: failed() then comes before this returns.
    stopper->start(current.program, current.arguments);
    return HostRunStart::Started;
}

void HostProgramRun::stop()
{
    stopper->stop();
}

bool HostProgramRun::isRunning() const
{
    return process.state() != QProcess::NotRunning;
}

bool HostProgramRun::stopRequested() const
{
    return stopper->stopRequested();
}

QString HostProgramRun::errorString() const
{
    return process.errorString();
}

void HostProgramRun::readOutput()
{
    const QByteArray bytes = process.readAllStandardOutput();
    if (!bytes.isEmpty())
        emit output(programOutputText(bytes), bytes);
}
