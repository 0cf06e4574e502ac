#include "MountedVolume.h"

#include <QStorageInfo>

QList<MountedVolume> readMountedVolumes()
{
    QList<MountedVolume> volumes;
    const QList<QStorageInfo> mounted = QStorageInfo::mountedVolumes();
    for (const QStorageInfo &info : mounted) {
        MountedVolume volume;
        volume.valid = info.isValid();
        volume.ready = volume.valid && info.isReady();
        volume.rootPath = info.rootPath();
        volume.device = QString::fromUtf8(info.device());
        volume.fileSystemType = QString::fromUtf8(info.fileSystemType());
        if (volume.ready) {
            volume.bytesTotal = info.bytesTotal();
            volume.bytesAvailable = info.bytesAvailable();
            volume.bytesFree = info.bytesFree();
        }
        volumes.append(volume);
    }
    return volumes;
}
