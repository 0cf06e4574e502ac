#pragma once

#include "ChecksumFile.h"
#include "FileHasher.h"

#include <QList>
#include <QString>

#include <atomic>
#include <functional>

// Checks the files of a checksum list, or hashes files to list them, several
// at once where the storage allows, on the calling thread and threads of its
// own. Each reader hashes whole files, one buffer each; results are handed
// over in list order.
class ChecksumRun
{
public:
    // Bytes read so far of all files, and their total size.
    using Progress = std::function<void(qint64 done, qint64 total)>;
    // Rows [first, first + checks.size()) in list order, each row once.
    using HandOver = std::function<void(int first, const QList<ChecksumCheck> &checks)>;
    // Rows [first, first + results.size()) in list order, each row once.
    using Hashed = std::function<void(int first, const QList<FileHasher::Result> &results)>;

    struct Pace
    {
        int progressMs = 200;
        int handOverMs = 100;
    };

    // Names are taken relative to `folder`. `readers` files are read at once
    // (no more than there are files); 0 chooses for the folder's storage.
    // Progress and hand-overs are called on the calling thread only. Stops
    // within a chunk of each file once `cancel` is set: what is handed over
    // then is the rows before the first file left unfinished, as a check of
    // one file after another would have given.
    static void check(const QString &folder, const QList<ChecksumEntry> &entries, int readers,
                      const std::atomic<bool> &cancel, const Pace &pace, const Progress &progress,
                      const HandOver &handOver);

    // The same reading, handing over each file's own result (its digest in
    // the entry's algorithm, or why it has none); the entries' digests are
    // not looked at.
    static void hash(const QString &folder, const QList<ChecksumEntry> &entries, int readers,
                     const std::atomic<bool> &cancel, const Pace &pace, const Progress &progress,
                     const Hashed &handOver);

    // How many files to read at once from the storage that holds `folder`.
    [[nodiscard]] static int readersFor(const QString &folder);
};
