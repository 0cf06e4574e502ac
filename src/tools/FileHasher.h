#pragma once

#include "Digest.h"

#include <QString>

#include <functional>

// Streams a file through a Digest in 1 MiB chunks with one buffer, pausing
// after every 64 MiB so that the caller can serve its event loop.
class FileHasher
{
public:
    static constexpr qsizetype kChunkSize = qsizetype(1) << 20;
    static constexpr qint64 kEventPassBytes = qint64(1) << 26;

    enum class Status { Done, Unreadable, Interrupted };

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

    // Only regular files are hashed: a FIFO would block the open and a device
    // such as /dev/zero would never end. A read error part-way through ends the
    // stream quietly with the digest of what was read.
    [[nodiscard]] static Result hash(const QString &path, QCryptographicHash::Algorithm algorithm,
                                     Digest::Backend backend, const EventPass &eventPass);
};
