#pragma once

#include "BackgroundJob.h"
#include "ChecksumWriter.h"

#include <QCryptographicHash>
#include <QObject>
#include <QString>

// Writes a checksum file listing every regular file under a folder, on a
// thread of its own: the folder is walked, the files are read as a list's
// check reads them (ChecksumRun), and the file is replaced whole once all
// digests are in, or not at all. The job is stopped and waited for when
// destroyed.
class ChecksumWriteJob : public QObject
{
    Q_OBJECT

public:
    explicit ChecksumWriteJob(QObject *parent = nullptr);
    ~ChecksumWriteJob() override;
    ChecksumWriteJob(const ChecksumWriteJob &) = delete;
    ChecksumWriteJob &operator=(const ChecksumWriteJob &) = delete;

    // How many files are read at once; 0, the default, chooses for the storage.
    void setReaders(int count) { readers = count; }

    // Lists the files under `folder` and its subfolders, by names relative to
    // `target`'s folder (which holds `folder`), in `target`. Symbolic links,
    // devices and pipes are left out, and so is `target` itself. Ignored
    // while a job runs.
    void start(const QString &folder, const QString &target, QCryptographicHash::Algorithm algorithm);

    // Asks the worker to stop; nothing is written then. finished() follows.
    void cancel();
    // Cancels and blocks until the worker has gone (a chunk at most).
    void stop();
    [[nodiscard]] bool isRunning() const;

    // What the last job did; read once finished() has come.
    [[nodiscard]] const ChecksumWriter::Result &result() const { return outcome; }

signals:
    // Bytes read of all the files, and their total size.
    void progress(qint64 done, qint64 total);
    void finished();

private:
    void write(const QString &folder, const QString &target, QCryptographicHash::Algorithm algorithm, int count);

    BackgroundJob runner;
    int readers = 0;
    ChecksumWriter::Result outcome;
};
