#pragma once

#include "Digest.h"

#include <QString>

#include <functional>

class QFile;

// Streams a file through a Digest in 1 MiB chunks with one buffer.
class FileHasher
{
public:
    static constexpr qsizetype kChunkSize = qsizetype(1) << 20;
    static constexpr qint64 kEventPassBytes = qint64(1) << 26;

    // DigestFailed: the file was read but the digest back end reported an error.
    enum class Status { Done, Unreadable, Interrupted, DigestFailed };

    struct Result
    {
        Status status = Status::Unreadable;
        QString hex; // lower-case hexadecimal digest; null unless Done

        friend bool operator==(const Result &a, const Result &b)
        {
            return a.status == b.status && a.hex == b.hex;
        }
    };

    // Called after each 64 MiB read; returning false stops the computation.
    using EventPass = std::function<bool()>;
    // Called after every chunk with the bytes read so far; false stops.
    using ChunkPass = std::function<bool(qint64 bytesDone)>;

    // Only regular files are hashed: a FIFO would block the open and a device
    // such as /dev/zero would never end. The file is read until read() gives
    // 0, whatever size it reports; a read error at any point is Unreadable.
    [[nodiscard]] static Result hash(const QString &path, QCryptographicHash::Algorithm algorithm,
                                     Digest::Backend backend, const EventPass &eventPass);
    [[nodiscard]] static Result hashInChunks(const QString &path, QCryptographicHash::Algorithm algorithm,
                                             Digest::Backend backend, const ChunkPass &chunkPass);

    // The two halves of hashInChunks, for a caller that opens the file on one
    // thread (when the user asks) and reads it on another.
    [[nodiscard]] static bool open(QFile &file);
    [[nodiscard]] static Result hashOpened(QFile &file, QCryptographicHash::Algorithm algorithm,
                                           Digest::Backend backend, const ChunkPass &chunkPass);
};
