#pragma once

#include <QString>
#include <QStringList>

class QStringListModel;

// The hosts typed into the network pages since the application started, most
// recent first. Kept in memory only.
namespace HostHistory {

constexpr int kMaxHosts = 50;

// `hosts` with the trimmed `host` put first: moved there if already listed,
// and the oldest dropped beyond kMaxHosts. Blank hosts change nothing.
[[nodiscard]] QStringList withHost(QStringList hosts, const QString &host);

// The one list every host field completes from; lives as long as the application.
[[nodiscard]] QStringListModel *model();

// Puts `host` first in model().
void remember(const QString &host);

} // namespace HostHistory
