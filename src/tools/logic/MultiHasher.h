#pragma once

#include "Digest.h"
#include "FileHasher.h"

#include <QCryptographicHash>
#include <QList>
#include <QStringList>

// Reads a file once and feeds every chunk to several digests, each on
// whichever of a few threads is free. A digest takes its chunks in order, so
// the slowest algorithm sets the pace and the others fill the spare cores;
// whichever thread has no digest to feed reads ahead.
class MultiHasher
{
public:
    // Chunks read ahead of the slowest digest.
    static constexpr int kChunksAhead = 8;

    struct Result
    {
        FileHasher::Status status = FileHasher::Status::Unreadable;
        FileHasher::Reason reason = FileHasher::Reason::None;
        QStringList hex; // one lower-case digest per algorithm, in order; empty unless Done

        friend bool operator==(const Result &a, const Result &b)
        {
            return a.status == b.status && a.reason == b.reason && a.hex == b.hex;
        }
    };

    // As FileHasher::hashNamed, for each of `algorithms` at once on at most
    // `threads` threads (the caller's among them; at least one). `chunkPass`
    // is called from any of them, one at a time, with the bytes every digest
    // has taken.
    [[nodiscard]] static Result hashNamed(const QByteArray &systemName,
                                          const QList<QCryptographicHash::Algorithm> &algorithms,
                                          Digest::Backend backend, int threads,
                                          const FileHasher::ChunkPass &chunkPass,
                                          const FileHasher::Opened &opened = {});

    // One thread per algorithm, at most one per processor.
    [[nodiscard]] static int threadsFor(int algorithms);
};
