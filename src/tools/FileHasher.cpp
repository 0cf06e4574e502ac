#include "FileHasher.h"

#include <QFile>
#include <QFileInfo>

FileHasher::Result FileHasher::hash(const QString &path, QCryptographicHash::Algorithm algorithm,
                                    Digest::Backend backend, const EventPass &eventPass)
{
    // Checked before opening, since opening a FIFO blocks until a writer comes.
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.isSequential())
        return {};

    Digest digest(algorithm, backend);
    QByteArray buffer(kChunkSize, '\0');
    qint64 total = 0;
    while (!file.atEnd()) {
        const qint64 got = file.read(buffer.data(), kChunkSize);
        if (got <= 0)
            break;
        digest.addData(buffer.constData(), static_cast<qsizetype>(got));
        total += got;
        if (total % kEventPassBytes == 0 && eventPass && !eventPass())
            return {Status::Interrupted, QString()};
    }
    return {Status::Done, QString::fromLatin1(digest.result().toHex())};
}
