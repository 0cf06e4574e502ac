#include "TracePage.h"

#include "PlatformCommands.h"

#include <QStandardPaths>

namespace {

QStringList toStringList(const std::vector<std::string> &items)
{
    QStringList list;
    for (const std::string &item : items)
        list << QString::fromStdString(item);
    return list;
}

} // namespace

TracePage::TracePage(QWidget *parent)
    : CommandPage(QStringLiteral("Трассировка"),
                  QStringLiteral("Показывает маршрут пакетов до указанного адреса (tracert, "
                                 "traceroute или tracepath)."),
                  QStringLiteral("Введите IP или домен"), parent)
{
    // Looked up once: a program installed or removed later is noticed at the next start.
    programPath = locateProgram(toStringList(platform::traceProgramNames()),
                                toStringList(platform::traceSearchDirs()));
}

QString TracePage::program() const
{
    return programPath;
}

QStringList TracePage::arguments(const QString &host) const
{
    return traceArguments(programPath, host);
}

QString TracePage::locateProgram(const QStringList &names, const QStringList &extraDirs)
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

QStringList TracePage::traceArguments(const QString &programPath, const QString &host)
{
    if (programPath.endsWith(QLatin1String("tracert")))
        return {QStringLiteral("-h"), QStringLiteral("30"), host};
    return {host};
}
