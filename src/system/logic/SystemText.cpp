#include "SystemText.h"

namespace SystemText {

QString uptime(quint64 milliseconds)
{
    const quint64 seconds = milliseconds / 1000;
    const quint64 days = seconds / 86400;
    const quint64 hours = (seconds % 86400) / 3600;
    const quint64 minutes = (seconds % 3600) / 60;
    return QStringLiteral("%1 д %2 ч %3 мин").arg(days).arg(hours).arg(minutes);
}

QString memoryBytes(quint64 bytes)
{
    return QString::number(static_cast<double>(bytes) / 1073741824.0, 'f', 2) + QStringLiteral(" ГБ");
}

QString diskBytes(qint64 bytes)
{
    if (bytes <= 0)
        return QStringLiteral("—");
    const double gigabytes = static_cast<double>(bytes) / 1073741824.0;
    if (gigabytes >= 1.0)
        return QString::number(gigabytes, 'f', 2) + QStringLiteral(" ГБ");
    const double megabytes = static_cast<double>(bytes) / 1048576.0;
    return QString::number(megabytes, 'f', 1) + QStringLiteral(" МБ");
}

int fillPercentage(qint64 total, qint64 used)
{
    if (total <= 0)
        return 0;
    const double percent = static_cast<double>(used) * 100.0 / static_cast<double>(total);
    return percent <= 0.0 ? 0 : percent >= 100.0 ? 100 : static_cast<int>(percent);
}

} // namespace SystemText
