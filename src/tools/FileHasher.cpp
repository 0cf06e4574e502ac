#include "FileHasher.h"

#include <QFile>
#include <QFileInfo>

FileHasher::Result FileHasher::hash(const QString &path, QCryptographicHash::Algorithm algorithm,
                                    Digest::Backend backend, const EventPass &eventPass)
{
    return hashInChunks(path, algorithm, backend, [&eventPass](qint64 done) {
        return done % kEventPassBytes != 0 || !eventPass || eventPass();
    });
}

FileHasher::Result FileHasher::hashInChunks(const QString &path, QCryptographicHash::Algorithm algorithm,
                                            Digest::Backend backend, const ChunkPass &chunkPass)
{
    QFile file(path);
    if (!open(file))
        return {};
    return hashOpened(file, algorithm, backend, chunkPass);
}

bool FileHasher::open(QFile &file)
{
    // Checked before opening, since opening a FIFO blocks until a writer comes.
    return QFileInfo(file.fileName()).isFile() && file.open(QIODevice::ReadOnly) && !file.isSequential();
}

FileHasher::Result FileHasher::hashOpened(QFile &file, QCryptographicHash::Algorithm algorithm,
                                          Digest::Backend backend, const ChunkPass &chunkPass)
{
    if (!file.isOpen())
        return {};
    Digest digest(algorithm, backend);
    QByteArray buffer(kChunkSize, '\0');
    qint64 total = 0;
    // Not atEnd(): files such as /proc/version report a size of 0 yet have content.
    for (;;) {
        const qint64 got = file.read(buffer.data(), kChunkSize);
        if (got < 0 || file.error() != QFileDevice::NoError)
            return {};
        if (got == 0)
            break;
        digest.addData(buffer.constData(), static_cast<qsizetype>(got));
        total += got;
        if (chunkPass && !chunkPass(total))
            return {Status::Interrupted, QString()};
    }
    const QByteArray raw = digest.result();
    if (raw.isEmpty() || raw.size() != QCryptographicHash::hashLength(algorithm))
        return {Status::DigestFailed, QString()};
    return {Status::Done, QString::fromLatin1(raw.toHex())};
}
