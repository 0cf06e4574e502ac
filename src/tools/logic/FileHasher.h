#pragma once

#include "Digest.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

namespace platform {
class UserFile;
}

// Streams a file through a Digest in 1 MiB chunks with one buffer.
class FileHasher
{
public:
    static constexpr qsizetype kChunkSize = qsizetype(1) << 20;

    // DigestFailed: the file was read but the digest back end reported an error.
    enum class Status { Done, Unreadable, Interrupted, DigestFailed };
    // Why a file was Unreadable.
    enum class Reason { None, NotFound, IsFolder, NoPermission, NotRegular, ReadFailed };

    struct Result
    {
        Status status = Status::Unreadable;
        QString hex; // lower-case hexadecimal digest; null unless Done
        Reason reason = Reason::None;

        friend bool operator==(const Result &a, const Result &b)
        {
            return a.status == b.status && a.hex == b.hex;
        }
    };

    // Called after every chunk with the bytes read so far; false stops.
    using ChunkPass = std::function<bool(qint64 bytesDone)>;
    // Called once the file is open, with the size the system reports.
    using Opened = std::function<void(qint64 size)>;

    // The file named in the system's own bytes (see systemName). Only
    // regular files are hashed: a FIFO would block and a device such as
    // /dev/zero would never end. The kind is judged on the opened file, so a
    // FIFO put in place of a file meanwhile is refused too. The file is read
    // until a read gives 0, whatever size it reports; a read error at any
    // point is Unreadable.
    [[nodiscard]] static Result hashNamed(const QByteArray &systemName, QCryptographicHash::Algorithm algorithm,
                                          Digest::Backend backend, const ChunkPass &chunkPass,
                                          const Opened &opened = {});

    // Opens the file named so for hashing; false, with why in `refused`, when it cannot.
    [[nodiscard]] static bool open(platform::UserFile &file, const QByteArray &systemName, Reason &refused);
    // A read buffer no larger than a file of the reported size needs, so that
    // a list of many small files does not pay for a mebibyte each.
    [[nodiscard]] static qsizetype bufferSizeFor(std::int64_t reportedSize);

    // The bytes the system knows `path` by: the local encoding on Linux,
    // UTF-8 on Windows (the platform layer widens it).
    [[nodiscard]] static QByteArray systemName(const QString &path);
    // The size of the regular file named so, or -1 (no such file, not a
    // regular file). Never opens it.
    [[nodiscard]] static qint64 sizeOf(const QByteArray &systemName);
};
