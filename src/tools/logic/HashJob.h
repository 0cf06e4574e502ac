#pragma once

#include "BackgroundJob.h"
#include "ChecksumFile.h"
#include "FileHasher.h"
#include "MultiHasher.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <utility>

// Hashes one file, or every file a checksum file lists, on a thread of its
// own (a list on several, see ChecksumRun); every user-named file is opened
// there too. Progress arrives a few times a second; list results arrive in
// batches as they are found; results may be read once finished() has come.
// The job is stopped and waited for when destroyed.
class HashJob : public QObject
{
    Q_OBJECT

public:
    static constexpr int kProgressIntervalMs = BackgroundJob::kProgressIntervalMs;
    // Checked files are handed over at most this often (and at the end).
    static constexpr int kBatchIntervalMs = 100;

    explicit HashJob(QObject *parent = nullptr);
    ~HashJob() override;
    HashJob(const HashJob &) = delete;
    HashJob &operator=(const HashJob &) = delete;

    // How many files of a list are read at once; 0, the default, chooses for
    // the list's storage (one per processor, one on a spinning disk). Taken
    // at the next start.
    void setReaders(int count) { readers = count; }

    // Each start is ignored while a job runs.
    // With `otherwise`, that path is hashed when `path` names no file.
    void startFile(const QString &path, QCryptographicHash::Algorithm algorithm, const QString &otherwise = {});
    // As startFile, every one of `algorithms` from one read of the file, on
    // as many threads as help (MultiHasher).
    void startFileAll(const QString &path, const QList<QCryptographicHash::Algorithm> &algorithms,
                      const QString &otherwise = {});
    // Names are taken relative to `folder`.
    void startList(const QString &folder, const QList<ChecksumEntry> &entries);
    // Reads and parses the checksum file first; listRead() tells what it holds.
    void startListFile(const QString &listPath);

    // Asks the worker to stop at its next chunk or file; finished() follows.
    void cancel();
    // Cancels and blocks until the worker has gone (a chunk at most).
    void stop();
    [[nodiscard]] bool isRunning() const;

    [[nodiscard]] FileHasher::Result fileResult() const { return single; }
    // What startFileAll found: a digest per algorithm, in its order.
    [[nodiscard]] MultiHasher::Result allResult() const { return all; }
    // The path startFile hashed (or tried last).
    [[nodiscard]] QString filePath() const { return singlePath; }
    // What the checksum file read by startListFile holds.
    [[nodiscard]] const ChecksumFile::Read &listFile() const { return read; }
    // The files checked so far, in list order.
    [[nodiscard]] const QList<ChecksumCheck> &listResult() const { return checks; }
    [[nodiscard]] bool wasCancelled() const { return runner.wasCancelled(); }

signals:
    void progress(qint64 done, qint64 total);
    // The checksum file of startListFile has been read (listFile()).
    void listRead();
    // Rows [first, first + count) of listResult() are new.
    void checked(int first, int count);
    void finished();

private:
    // Hashes one candidate path on the worker; returns why it failed, if it
    // did, and what keeps its result on the owner's thread.
    using HashOne = std::function<std::pair<FileHasher::Reason, std::function<void()>>(const QString &candidate)>;
    // The path as typed, then `otherwise` when the first names no file.
    void launchFile(const QString &path, const QString &otherwise, const HashOne &hash);
    // Cancels on request and reports progress against `total`, set once the file is open.
    FileHasher::ChunkPass passFor(const qint64 &total);
    void launch(const std::function<void()> &work);
    void checkEntries(const QString &folder, const QList<ChecksumEntry> &entries, int count);

    BackgroundJob runner;
    int readers = 0;
    FileHasher::Result single;
    MultiHasher::Result all;
    QString singlePath;
    ChecksumFile::Read read;
    QList<ChecksumCheck> checks;
};
