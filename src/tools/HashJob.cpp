#include "HashJob.h"

#include "PlatformProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <memory>

namespace {

// Emits progress at most every kProgressIntervalMs, whatever the chunk rate.
class Throttle
{
public:
    Throttle() { clock.start(); }
    bool due()
    {
        if (clock.elapsed() < HashJob::kProgressIntervalMs)
            return false;
        clock.restart();
        return true;
    }

private:
    QElapsedTimer clock;
};

} // namespace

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

void HashJob::startFile(const QString &path, QCryptographicHash::Algorithm algorithm)
{
    if (isRunning())
        return;
    single = {};
    checks.clear();
    // Opened here, when asked: a file removed or renamed meanwhile is still the one read.
    auto file = std::make_shared<QFile>(path);
    if (!FileHasher::open(*file))
        file->close();
    launch(QThread::create([this, file, algorithm] {
        platform::lowerCurrentThreadPriority();
        const qint64 total = file->size();
        Throttle throttle;
        single = FileHasher::hashOpened(*file, algorithm, Digest::preferredBackend(), [&](qint64 done) {
            if (cancelled.load(std::memory_order_relaxed))
                return false;
            if (throttle.due())
                emit progress(done, total);
            return true;
        });
        file->close();
    }));
}

void HashJob::startList(const QString &folder, const QList<ChecksumEntry> &entries)
{
    if (isRunning())
        return;
    single = {};
    checks.clear();
    launch(QThread::create([this, folder, entries] {
        platform::lowerCurrentThreadPriority();
        const QDir dir(folder);
        qint64 total = 0;
        for (const ChecksumEntry &entry : entries)
            total += QFileInfo(dir.filePath(entry.name)).size();
        Throttle throttle;
        qint64 before = 0;
        for (const ChecksumEntry &entry : entries) {
            const QString path = dir.filePath(entry.name);
            ChecksumCheck check{entry, ChecksumStatus::Missing};
            if (QFileInfo::exists(path)) {
                const FileHasher::Result r = hashFile(path, entry.algorithm, &cancelled, [&](qint64 done) {
                    if (throttle.due())
                        emit progress(before + done, total);
                    return true;
                });
                if (r.status == FileHasher::Status::Interrupted)
                    return;
                check.status = r.status != FileHasher::Status::Done ? ChecksumStatus::Unreadable
                    : r.hex == entry.hex                             ? ChecksumStatus::Match
                                                                     : ChecksumStatus::Mismatch;
                before += QFileInfo(path).size();
            }
            checks << check;
        }
    }));
}

void HashJob::launch(QThread *worker)
{
    cancelled = false;
    thread = worker;
    // The generation keeps a late signal of a stopped worker from ending its successor.
    const int launched = ++generation;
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
    onWorkerFinished();
}

bool HashJob::isRunning() const
{
    return thread != nullptr;
}
