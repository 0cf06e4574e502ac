#include "FileHasher.h"

#include "UserFile.h"

#include <QFile>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

namespace {

FileHasher::Reason reasonOf(platform::UserFile::Error error)
{
    using Error = platform::UserFile::Error;
    switch (error) {
    case Error::None: return FileHasher::Reason::None;
    case Error::NotFound: return FileHasher::Reason::NotFound;
    case Error::IsFolder: return FileHasher::Reason::IsFolder;
    case Error::NoPermission: return FileHasher::Reason::NoPermission;
    case Error::NotRegular: return FileHasher::Reason::NotRegular;
    case Error::Other: break;
    }
    return FileHasher::Reason::ReadFailed;
}

FileHasher::Result unreadable(FileHasher::Reason reason)
{
    return {FileHasher::Status::Unreadable, QString(), reason};
}

} // namespace

bool FileHasher::open(platform::UserFile &file, const QByteArray &systemName, Reason &refused)
{
    if (file.open(systemName.toStdString()))
        return true;
    refused = reasonOf(file.error());
    return false;
}

qsizetype FileHasher::bufferSizeFor(std::int64_t reportedSize)
{
    return reportedSize >= 0 && reportedSize < kChunkSize ? std::max<qsizetype>(qsizetype(reportedSize) + 1, 4096)
                                                          : kChunkSize;
}

QByteArray FileHasher::systemName(const QString &path)
{
#ifdef Q_OS_WIN
    return path.toUtf8();
#else
    return QFile::encodeName(path);
#endif
}

qint64 FileHasher::sizeOf(const QByteArray &systemName)
{
    return platform::UserFile::sizeOf(systemName.toStdString());
}

FileHasher::Result FileHasher::hashNamed(const QByteArray &systemName, QCryptographicHash::Algorithm algorithm,
                                         Digest::Backend backend, const ChunkPass &chunkPass, const Opened &opened)
{
    platform::UserFile file;
    if (Reason refused = Reason::None; !open(file, systemName, refused))
        return unreadable(refused);
    if (opened)
        opened(file.size());
    Digest digest(algorithm, backend);
    // Never zeroed. (Not thread_local: a kept buffer's destructor at thread
    // exit crashes the process at exit under mingw-w64.)
    const qsizetype capacity = bufferSizeFor(file.size());
    const std::unique_ptr<char[]> buffer(new char[static_cast<std::size_t>(capacity)]);
    qint64 total = 0;
    // Read to the end: files such as /proc/version report a size of 0 yet have content.
    for (;;) {
        const qint64 got = file.read(buffer.get(), static_cast<std::size_t>(capacity));
        if (got < 0)
            return unreadable(Reason::ReadFailed);
        if (got == 0)
            break;
        digest.addData(buffer.get(), static_cast<qsizetype>(got));
        total += got;
        if (chunkPass && !chunkPass(total))
            return {Status::Interrupted, QString()};
    }
    const QByteArray raw = digest.result();
    if (raw.isEmpty() || raw.size() != QCryptographicHash::hashLength(algorithm))
        return {Status::DigestFailed, QString()};
    return {Status::Done, QString::fromLatin1(raw.toHex())};
}
