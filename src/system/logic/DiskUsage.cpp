#include "DiskUsage.h"

#include "SystemText.h"

#include <limits>

DiskUsage diskUsage(qint64 total, qint64 free, qint64 available)
{
    DiskUsage usage;
    usage.available = available;
    if (total > free) {
        // Taken in unsigned arithmetic: a nonsense negative free size must
        // not overflow; the difference is kept within qint64.
        const quint64 difference = static_cast<quint64>(total) - static_cast<quint64>(free);
        const auto largest = static_cast<quint64>(std::numeric_limits<qint64>::max());
        usage.used = static_cast<qint64>(difference < largest ? difference : largest);
    }
    usage.percent = SystemText::fillPercentage(total, usage.used);
    return usage;
}
