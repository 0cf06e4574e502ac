#include "HashJob.h"

#include "ChecksumRun.h"

#include <QFileInfo>

#include <tuple>
#include <utility>

HashJob::HashJob(QObject *parent)
    : QObject(parent)
{
    connect(&runner, &BackgroundJob::progress, this, &HashJob::progress);
    connect(&runner, &BackgroundJob::finished, this, &HashJob::finished);
}

HashJob::~HashJob()
{
    // Nobody is left to hear of it; the work uses this object, so it ends first.
    blockSignals(true);
    runner.stop();
}

void HashJob::startFile(const QString &path, QCryptographicHash::Algorithm algorithm, const QString &otherwise)
{
    launchFile(path, otherwise, [this, algorithm](const QString &candidate) {
        qint64 total = 0;
        const FileHasher::Result result = FileHasher::hashNamed(
            FileHasher::systemName(candidate), algorithm, Digest::preferredBackend(), passFor(total),
            [&total](qint64 size) { total = size; });
        return std::make_pair(result.reason, [this, result] { single = result; });
    });
}

void HashJob::startFileAll(const QString &path, const QList<QCryptographicHash::Algorithm> &algorithms,
                           const QString &otherwise)
{
    launchFile(path, otherwise, [this, algorithms](const QString &candidate) {
        qint64 total = 0;
        const MultiHasher::Result result = MultiHasher::hashNamed(
            FileHasher::systemName(candidate), algorithms, Digest::preferredBackend(),
            MultiHasher::threadsFor(static_cast<int>(algorithms.size())), passFor(total),
            [&total](qint64 size) { total = size; });
        return std::make_pair(result.reason, [this, result] { all = result; });
    });
}

FileHasher::ChunkPass HashJob::passFor(const qint64 &total)
{
    return [this, &total](qint64 done) {
        if (runner.cancelRequested().load(std::memory_order_relaxed))
            return false;
        runner.reportProgress(done, total);
        return true;
    };
}

void HashJob::launchFile(const QString &path, const QString &otherwise, const HashOne &hash)
{
    if (isRunning())
        return;
    QStringList paths{path};
    if (!otherwise.isEmpty() && otherwise != path)
        paths << otherwise;
    launch([this, paths, hash] {
        QString tried;
        std::function<void()> keep;
        for (const QString &candidate : paths) {
            tried = candidate;
            FileHasher::Reason reason;
            std::tie(reason, keep) = hash(candidate);
            if (reason != FileHasher::Reason::NotFound)
                break;
        }
        runner.deliver([this, keep, tried] {
            keep();
            singlePath = tried;
        });
    });
}

void HashJob::startList(const QString &folder, const QList<ChecksumEntry> &entries)
{
    if (isRunning())
        return;
    launch([this, folder, entries, count = readers] { checkEntries(folder, entries, count); });
    // Grown once: copying a long list of results on the window's thread stalls it.
    checks.reserve(entries.size());
}

void HashJob::startListFile(const QString &listPath)
{
    if (isRunning())
        return;
    const QString folder = QFileInfo(listPath).absolutePath();
    launch([this, folder, listPath, count = readers] {
        ChecksumFile::Read got = ChecksumFile::read(listPath, &runner.cancelRequested());
        const bool listed = got.outcome == ChecksumFile::Read::Outcome::Listed;
        const QList<ChecksumEntry> entries = got.list.entries;
        runner.deliver([this, got = std::move(got)] {
            read = got;
            checks.reserve(read.list.entries.size());
            emit listRead();
        });
        if (listed)
            checkEntries(folder, entries, count);
    });
}

void HashJob::checkEntries(const QString &folder, const QList<ChecksumEntry> &entries, int count)
{
    // Progress is offered twice per interval; the job keeps to its own pace.
    ChecksumRun::check(
        folder, entries, count, runner.cancelRequested(), {kProgressIntervalMs / 2, kBatchIntervalMs},
        [this](qint64 done, qint64 total) { runner.reportProgress(done, total); },
        [this](int first, const QList<ChecksumCheck> &batch) {
            runner.deliver([this, first, batch] {
                checks += batch;
                emit checked(first, static_cast<int>(batch.size()));
            });
        });
}

void HashJob::launch(const std::function<void()> &work)
{
    single = {};
    all = {};
    singlePath.clear();
    read = {};
    checks.clear();
    runner.start(work);
}

void HashJob::cancel()
{
    runner.cancel();
}

void HashJob::stop()
{
    runner.stop();
}

bool HashJob::isRunning() const
{
    return runner.isRunning();
}
