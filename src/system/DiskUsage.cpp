#include "DiskUsage.h"

#include "SystemText.h"

DiskUsage diskUsage(qint64 total, qint64 free, qint64 available)
{
    DiskUsage usage;
    usage.available = available;
    if (total > 0 && free >= 0)
        usage.used = total > free ? total - free : 0;
    usage.percent = SystemText::fillPercentage(total, usage.used);
    return usage;
}
