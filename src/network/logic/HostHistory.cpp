#include "HostHistory.h"

#include <QCoreApplication>
#include <QStringListModel>

namespace HostHistory {

QStringList withHost(QStringList hosts, const QString &host)
{
    const QString trimmed = host.trimmed();
    if (trimmed.isEmpty())
        return hosts;
    hosts.removeAll(trimmed);
    hosts.prepend(trimmed);
    while (hosts.size() > kMaxHosts)
        hosts.removeLast();
    return hosts;
}

QStringListModel *model()
{
    // Owned by the application, so it outlives every page that completes from it.
    static QStringListModel *const shared = new QStringListModel(QCoreApplication::instance());
    return shared;
}

void remember(const QString &host)
{
    QStringListModel *list = model();
    const QStringList hosts = withHost(list->stringList(), host);
    if (hosts != list->stringList())
        list->setStringList(hosts);
}

} // namespace HostHistory
