#include "ProgramCommand.h"

#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>

QProcessEnvironment ProgramCommand::processEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto &[variable, value] : environment)
        env.insert(variable, value);
    return env;
}

ProgramCommand pingCommand(const QString &host, CommandSystem system)
{
    ProgramCommand command;
    command.name = QStringLiteral("ping");
    command.program = QStandardPaths::findExecutable(command.name);
    switch (system) {
    case CommandSystem::Windows:
        command.arguments = {QStringLiteral("-n"), QStringLiteral("10"), QStringLiteral("-w"), QStringLiteral("1000"), host};
        break;
    case CommandSystem::Linux:
        command.arguments = {QStringLiteral("-c"), QStringLiteral("10"), QStringLiteral("-W"), QStringLiteral("1"), host};
        // The summary of iputils `ping` follows the locale; the parser reads the
        // C wording. The UTF-8 variant lets `ping` still read a host in non-ASCII letters.
        command.environment = {{QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8")}};
        break;
    }
    return command;
}

QString locateProgram(const QStringList &names, const QStringList &extraDirs)
{
    for (const QString &name : names) {
        QString path = QStandardPaths::findExecutable(name);
        if (path.isEmpty() && !extraDirs.isEmpty())
            path = QStandardPaths::findExecutable(name, extraDirs);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

QStringList traceProgramNames(CommandSystem system)
{
    switch (system) {
    case CommandSystem::Windows:
        return {QStringLiteral("tracert")};
    case CommandSystem::Linux:
        // No Linux system has `tracert`; it stays first so that one placed on the path wins.
        return {QStringLiteral("tracert"), QStringLiteral("traceroute"), QStringLiteral("tracepath")};
    }
    return {};
}

QStringList traceSearchDirs(CommandSystem system)
{
    switch (system) {
    case CommandSystem::Windows:
        return {};
    case CommandSystem::Linux:
        // Debian installs `traceroute` in /usr/sbin, which an ordinary user's path may lack.
        return {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")};
    }
    return {};
}

QString locateTraceProgram()
{
    return locateProgram(traceProgramNames(), traceSearchDirs());
}

ProgramCommand traceCommand(const QString &programPath, const QString &host)
{
    ProgramCommand command;
    command.name = QFileInfo(programPath).completeBaseName();
    command.program = programPath;
    if (programPath.endsWith(QLatin1String("tracert")))
        command.arguments = QStringList{QStringLiteral("-h"), QStringLiteral("30"), host};
    else
        command.arguments = QStringList{host};
    return command;
}
