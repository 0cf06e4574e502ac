#pragma once

#include "ChecksumFile.h"
#include "FileHasher.h"

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>

class QThread;

// Hashes one file, or every file a checksum file lists, on a thread of its
// own. Progress arrives a few times a second; results may be read once
// finished() has come. The job is stopped and waited for when destroyed.
class HashJob : public QObject
{
    Q_OBJECT

public:
    static constexpr int kProgressIntervalMs = 200;

    explicit HashJob(QObject *parent = nullptr);
    ~HashJob() override;
    HashJob(const HashJob &) = delete;
    HashJob &operator=(const HashJob &) = delete;

    // Each start is ignored while a job runs.
    void startFile(const QString &path, QCryptographicHash::Algorithm algorithm);
    // Names are taken relative to `folder`.
    void startList(const QString &folder, const QList<ChecksumEntry> &entries);

    // Asks the worker to stop at its next chunk; finished() follows.
    void cancel();
    // Cancels and blocks until the worker has gone (a chunk at most).
    void stop();
    [[nodiscard]] bool isRunning() const;

    [[nodiscard]] FileHasher::Result fileResult() const { return single; }
    [[nodiscard]] const QList<ChecksumCheck> &listResult() const { return checks; }
    [[nodiscard]] bool wasCancelled() const { return cancelled.load(); }

    // The digest of one file on the calling thread, the way the worker does it.
    [[nodiscard]] static FileHasher::Result hashFile(const QString &path, QCryptographicHash::Algorithm algorithm,
                                                     const std::atomic<bool> *cancel = nullptr,
                                                     const FileHasher::ChunkPass &onChunk = {});

signals:
    void progress(qint64 done, qint64 total);
    void finished();

private:
    void launch(QThread *worker);
    void onWorkerFinished();

    QThread *thread = nullptr;
    int generation = 0;
    std::atomic<bool> cancelled{false};
    FileHasher::Result single;
    QList<ChecksumCheck> checks;
};
