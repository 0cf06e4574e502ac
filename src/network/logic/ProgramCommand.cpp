#include "ProgramCommand.h"

#include "PlatformCommands.h"

#include <QProcessEnvironment>
#include <QStandardPaths>

namespace {

QStringList toStringList(const std::vector<std::string> &items)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(items.size()));
    for (const std::string &item : items)
        list << QString::fromStdString(item);
    return list;
}

} // namespace

QProcessEnvironment ProgramCommand::processEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, value] : environment)
        env.insert(name, value);
    return env;
}

ProgramCommand pingCommand(const QString &host)
{
    ProgramCommand command;
    command.program = QStandardPaths::findExecutable(QStringLiteral("ping"));
    command.arguments = toStringList(platform::pingArguments(host.toStdString()));
    for (const auto &[name, value] : platform::pingEnvironment())
        command.environment.append({QString::fromStdString(name), QString::fromStdString(value)});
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

QString locateTraceProgram()
{
    return locateProgram(toStringList(platform::traceProgramNames()),
                         toStringList(platform::traceSearchDirs()));
}

ProgramCommand traceCommand(const QString &programPath, const QString &host)
{
    ProgramCommand command;
    command.program = programPath;
    if (programPath.endsWith(QLatin1String("tracert")))
        command.arguments = QStringList{QStringLiteral("-h"), QStringLiteral("30"), host};
    else
        command.arguments = QStringList{host};
    return command;
}
