#include "ChecksumWriteJob.h"

#include "ChecksumRun.h"
#include "FileHasher.h"
#include "FolderWalk.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <vector>

namespace {

// Whether a listed name is the list's own, as the system compares names.
bool isNamed(const ChecksumEntry &entry, const QString &name)
{
#ifdef Q_OS_WIN
    return entry.name.compare(name, Qt::CaseInsensitive) == 0;
#else
    return entry.systemName == FileHasher::systemName(name);
#endif
}

// Every regular file under `folder` but the one named `skipped`, named
// relative to `sumsFolder`, in the byte order of the names; empty once
// `cancel` is set.
QList<ChecksumEntry> filesUnder(const QString &folder, const QString &sumsFolder, const QString &skipped,
                                QCryptographicHash::Algorithm algorithm, const std::atomic<bool> &cancel)
{
    // The way down from the list's folder to the walked one, in the system's bytes.
    const QString down = ChecksumWriter::relativeName(sumsFolder, folder);
    const QByteArray prefix = down.isEmpty() ? QByteArray() : FileHasher::systemName(down) + '/';
    const std::vector<std::string> found = platform::regularFilesUnder(
        FileHasher::systemName(folder).toStdString(), [&cancel] { return cancel.load(std::memory_order_relaxed); });
    if (cancel.load())
        return {};
    QList<ChecksumEntry> entries;
    entries.reserve(static_cast<qsizetype>(found.size()));
    for (const std::string &file : found) {
        ChecksumEntry entry;
        // The bytes as they are: a name that is not valid UTF-8 on Linux is
        // listed by them, as sha256sum lists it; `name` is only for the eye.
        entry.systemName = prefix + QByteArray::fromStdString(file);
#ifdef Q_OS_WIN
        entry.name = QString::fromUtf8(entry.systemName);
#else
        entry.name = QFile::decodeName(entry.systemName);
#endif
        if (isNamed(entry, skipped))
            continue;
        entry.algorithm = algorithm;
        entries << entry;
    }
    std::sort(entries.begin(), entries.end(),
              [](const ChecksumEntry &a, const ChecksumEntry &b) { return a.systemName < b.systemName; });
    return entries;
}

} // namespace

ChecksumWriteJob::ChecksumWriteJob(QObject *parent)
    : QObject(parent)
{
    connect(&runner, &BackgroundJob::progress, this, &ChecksumWriteJob::progress);
    connect(&runner, &BackgroundJob::finished, this, &ChecksumWriteJob::finished);
}

ChecksumWriteJob::~ChecksumWriteJob()
{
    // Nobody is left to hear of it; the work uses this object, so it ends first.
    blockSignals(true);
    runner.stop();
}

void ChecksumWriteJob::start(const QString &folder, const QString &target, QCryptographicHash::Algorithm algorithm)
{
    if (isRunning())
        return;
    outcome = {};
    runner.start([this, folder, target, algorithm, count = readers] { write(folder, target, algorithm, count); });
}

void ChecksumWriteJob::write(const QString &folder, const QString &target, QCryptographicHash::Algorithm algorithm,
                             int count)
{
    const std::atomic<bool> &cancel = runner.cancelRequested();
    const QFileInfo targetInfo(target);
    const QString sumsFolder = targetInfo.absolutePath();
    const QList<ChecksumEntry> entries = filesUnder(folder, sumsFolder, targetInfo.fileName(), algorithm, cancel);

    std::vector<FileHasher::Result> results(static_cast<std::size_t>(entries.size()));
    ChecksumRun::hash(
        sumsFolder, entries, count, cancel, {BackgroundJob::kProgressIntervalMs / 2, BackgroundJob::kProgressIntervalMs},
        [this](qint64 done, qint64 total) { runner.reportProgress(done, total); },
        [&results](int first, const QList<FileHasher::Result> &batch) {
            std::copy(batch.begin(), batch.end(), results.begin() + first);
        });

    ChecksumWriter::Result done;
    if (cancel.load()) {
        runner.deliver([this, done] { outcome = done; });
        return;
    }
    QList<ChecksumWriter::Listed> listed;
    listed.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const FileHasher::Result &r = results[static_cast<std::size_t>(i)];
        if (r.status == FileHasher::Status::Done)
            listed.append({entries[i].systemName, r.hex});
        else
            ++done.unreadable;
    }
    done.written = static_cast<int>(listed.size());
    if (listed.isEmpty()) {
        done.outcome = ChecksumWriter::Result::Outcome::NothingToList;
    } else {
        // The old file stays whole until the new one is complete.
        QSaveFile file(target);
        const bool written = file.open(QIODevice::WriteOnly) && file.write(ChecksumWriter::content(listed)) >= 0;
        if (cancel.load()) {
            file.cancelWriting();
            done.outcome = ChecksumWriter::Result::Outcome::Cancelled;
        } else {
            done.outcome = written && file.commit() ? ChecksumWriter::Result::Outcome::Written
                                                    : ChecksumWriter::Result::Outcome::WriteFailed;
        }
    }
    if (done.outcome != ChecksumWriter::Result::Outcome::Written)
        done.written = 0;
    runner.deliver([this, done] { outcome = done; });
}

void ChecksumWriteJob::cancel()
{
    runner.cancel();
}

void ChecksumWriteJob::stop()
{
    runner.stop();
}

bool ChecksumWriteJob::isRunning() const
{
    return runner.isRunning();
}
