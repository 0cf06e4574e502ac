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

QString pingProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("ping"));
}

QStringList pingArguments(const QString &host, CommandSystem system, LostRequests lost)
{
    switch (system) {
    case CommandSystem::Windows:
        // Windows prints a line for each request anyway, answered or not.
        return {QStringLiteral("-n"), QStringLiteral("10"), QStringLiteral("-w"), QStringLiteral("1000"), host};
    case CommandSystem::Linux:
        if (lost == LostRequests::AsTheyHappen)
            return {QStringLiteral("-O"), QStringLiteral("-c"), QStringLiteral("10"),
                    QStringLiteral("-W"), QStringLiteral("1"), host};
        return {QStringLiteral("-c"), QStringLiteral("10"), QStringLiteral("-W"), QStringLiteral("1"), host};
    }
    return {};
}

QList<QPair<QString, QString>> pingEnvironment(CommandSystem system)
{
    switch (system) {
    case CommandSystem::Windows:
        return {};
    case CommandSystem::Linux:
        // The summary of iputils `ping` follows the locale; the parser reads the
        // C wording. The UTF-8 variant lets `ping` still read a host in non-ASCII letters.
        return {{QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8")}};
    }
    return {};
}

ProgramCommand pingCommand(const QString &host, CommandSystem system, LostRequests lost)
{
    ProgramCommand command;
    command.name = QStringLiteral("ping");
    command.program = pingProgram();
    command.arguments = pingArguments(host, system, lost);
    command.environment = pingEnvironment(system);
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

QStringList traceArguments(const QString &programPath, const QString &host)
{
    if (programPath.endsWith(QLatin1String("tracert")))
        return {QStringLiteral("-h"), QStringLiteral("30"), host};
    return {host};
}

ProgramCommand traceCommand(const QString &programPath, const QString &host)
{
    ProgramCommand command;
    command.name = QFileInfo(programPath).completeBaseName();
    command.program = programPath;
    command.arguments = traceArguments(programPath, host);
    return command;
}
