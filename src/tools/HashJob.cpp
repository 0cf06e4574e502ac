#include "HashJob.h"

#include "ChecksumRun.h"
#include "PlatformProcess.h"
#include "Throttle.h"

#include <QFileInfo>
#include <QThread>

HashJob::HashJob(QObject *parent)
    : QObject(parent)
{
}

HashJob::~HashJob()
{
    // Nobody is left to hear of it.
    blockSignals(true);
    stop();
}

FileHasher::Result HashJob::hashFile(const QString &path, QCryptographicHash::Algorithm algorithm,
                                     const std::atomic<bool> *cancel, const FileHasher::ChunkPass &onChunk)
{
    return FileHasher::hashInChunks(path, algorithm, Digest::preferredBackend(), [&](qint64 done) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return false;
        return !onChunk || onChunk(done);
    });
}

void HashJob::startFile(const QString &path, QCryptographicHash::Algorithm algorithm, const QString &otherwise)
{
    if (isRunning())
        return;
    QStringList paths{path};
    if (!otherwise.isEmpty() && otherwise != path)
        paths << otherwise;
    launch([this, paths, algorithm] {
        for (const QString &candidate : paths) {
            qint64 total = 0;
            Throttle throttle(kProgressIntervalMs);
            singlePath = candidate;
            single = FileHasher::hashNamed(
                FileHasher::systemName(candidate), algorithm, Digest::preferredBackend(),
                [&](qint64 done) {
                    if (cancelled.load(std::memory_order_relaxed))
                        return false;
                    if (throttle.due())
                        emit progress(done, total);
                    return true;
                },
                [&](qint64 size) { total = size; });
            if (single.reason != FileHasher::Reason::NotFound)
                return;
        }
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
        ChecksumFile::Read got = ChecksumFile::read(listPath, &cancelled);
        const bool listed = got.outcome == ChecksumFile::Read::Outcome::Listed;
        const QList<ChecksumEntry> entries = got.list.entries;
        deliver([this, got = std::move(got)] {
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
    ChecksumRun::check(
        folder, entries, count, cancelled, {kProgressIntervalMs, kBatchIntervalMs},
        [this](qint64 done, qint64 total) { emit progress(done, total); },
        [this](int first, const QList<ChecksumCheck> &batch) {
            deliver([this, first, batch] {
                checks += batch;
                emit checked(first, static_cast<int>(batch.size()));
            });
        });
}

void HashJob::deliver(std::function<void()> apply)
{
    const int from = workerGeneration;
    QMetaObject::invokeMethod(
        this,
        [this, from, apply = std::move(apply)] {
            if (from == generation)
                apply();
        },
        Qt::QueuedConnection);
}

void HashJob::launch(const std::function<void()> &work)
{
    single = {};
    singlePath.clear();
    read = {};
    checks.clear();
    cancelled = false;
    thread = QThread::create([work] {
        platform::lowerCurrentThreadPriority();
        work();
    });
    // The generation keeps a late signal of a stopped worker from ending its successor.
    const int launched = ++generation;
    workerGeneration = launched;
    connect(thread, &QThread::finished, this, [this, launched] {
        if (launched == generation)
            onWorkerFinished();
    });
    thread->start();
}

void HashJob::onWorkerFinished()
{
    if (!thread)
        return;
    thread->wait();
    delete thread;
    thread = nullptr;
    emit finished();
}

void HashJob::cancel()
{
    cancelled = true;
}

void HashJob::stop()
{
    if (!thread)
        return;
    cancel();
    thread->wait();
    // Results the worker handed over but nobody has taken are dropped with it.
    ++generation;
    delete thread;
    thread = nullptr;
    emit finished();
}

bool HashJob::isRunning() const
{
    return thread != nullptr;
}
