#pragma once

#include <QtGlobal>

// The figures of one volume's row on the disks page.
struct DiskUsage
{
    qint64 used = 0;      // total less the volume's free space, reserve included
    qint64 available = 0; // free space the current user may fill
    int percent = 0;      // used of total, truncated, within 0 … 100

    friend bool operator==(const DiskUsage &a, const DiskUsage &b)
    {
        return a.used == b.used && a.available == b.available && a.percent == b.percent;
    }
    friend bool operator!=(const DiskUsage &a, const DiskUsage &b) { return !(a == b); }
};

// Space kept for the superuser or held back by a quota is neither used nor
// available to the user: it counts as free, as df counts it, so the used
// figure is what files really take. Used is total less free whenever total
// is the greater, whatever the signs, as the page has always counted it.
[[nodiscard]] DiskUsage diskUsage(qint64 total, qint64 free, qint64 available);
