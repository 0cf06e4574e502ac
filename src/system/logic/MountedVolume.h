#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// What the disks page needs of one mounted volume, read once per refresh.
struct MountedVolume
{
    QString device;
    QString rootPath;
    QString fileSystemType;
    qint64 bytesTotal = 0;
    qint64 bytesAvailable = 0; // available to the current user
    qint64 bytesFree = 0;      // free on the volume, space reserved for the superuser included
    bool valid = false;
    bool ready = false;

    friend bool operator==(const MountedVolume &a, const MountedVolume &b)
    {
        return a.device == b.device && a.rootPath == b.rootPath
            && a.fileSystemType == b.fileSystemType && a.bytesTotal == b.bytesTotal
            && a.bytesAvailable == b.bytesAvailable && a.bytesFree == b.bytesFree && a.valid == b.valid && a.ready == b.ready;
    }
    friend bool operator!=(const MountedVolume &a, const MountedVolume &b) { return !(a == b); }
};

// The system's mounted volumes in the order Qt lists them. Readiness is asked
// only of valid volumes, and sizes only of ready ones.
[[nodiscard]] QList<MountedVolume> readMountedVolumes();
