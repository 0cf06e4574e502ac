#include "HashJob.h"

#include "PlatformProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <algorithm>

namespace {

// True at most every `intervalMs`, whatever the rate it is asked at.
class Throttle
{
public:
    explicit Throttle(int intervalMs = HashJob::kProgressIntervalMs) : interval(intervalMs) { clock.start(); }
    bool due()
    {
        if (clock.elapsed() < interval)
            return false;
        clock.restart();
        return true;
    }

private:
    int interval;
    QElapsedTimer clock;
};

QByteArray joinedName(const QByteArray &folder, const ChecksumEntry &entry)
{
    const QByteArray name = entry.systemName.isEmpty() ? FileHasher::systemName(entry.name) : entry.systemName;
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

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
            Throttle throttle;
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
    launch([this, folder, entries] { checkEntries(folder, entries); });
    // Grown once: copying a long list of results on the window's thread stalls it.
    checks.reserve(entries.size());
}

void HashJob::startListFile(const QString &listPath)
{
    if (isRunning())
        return;
    const QString folder = QFileInfo(listPath).absolutePath();
    launch([this, folder, listPath] {
        ChecksumFile::Read got = ChecksumFile::read(listPath, &cancelled);
        const bool listed = got.outcome == ChecksumFile::Read::Outcome::Listed;
        const QList<ChecksumEntry> entries = got.list.entries;
        deliver([this, got = std::move(got)] {
            read = got;
            checks.reserve(read.list.entries.size());
            emit listRead();
        });
        if (listed)
            checkEntries(folder, entries);
    });
}

void HashJob::checkEntries(const QString &folder, const QList<ChecksumEntry> &entries)
{
    const QByteArray dir = FileHasher::systemName(QDir::cleanPath(folder));
    QList<QByteArray> names;
    names.reserve(entries.size());
    qint64 total = 0;
    for (const ChecksumEntry &entry : entries) {
        if (cancelled.load(std::memory_order_relaxed))
            return;
        names << joinedName(dir, entry);
        total += std::max<qint64>(0, FileHasher::sizeOf(names.last()));
    }

    Throttle progressDue;
    Throttle batchDue(kBatchIntervalMs);
    QList<ChecksumCheck> batch;
    int first = 0;
    const auto handOver = [&] {
        if (batch.isEmpty())
            return;
        deliver([this, first, batch] {
            checks += batch;
            emit checked(first, static_cast<int>(batch.size()));
        });
        first += static_cast<int>(batch.size());
        batch.clear();
    };
    qint64 before = 0;
    for (int i = 0; i < entries.size(); ++i) {
        if (cancelled.load(std::memory_order_relaxed))
            break;
        const ChecksumEntry &entry = entries[i];
        qint64 size = 0;
        const FileHasher::Result r = FileHasher::hashNamed(
            names[i], entry.algorithm, Digest::preferredBackend(),
            [&](qint64 done) {
                if (cancelled.load(std::memory_order_relaxed))
                    return false;
                if (progressDue.due())
                    emit progress(before + done, total);
                return true;
            },
            [&](qint64 opened) { size = opened; });
        if (r.status == FileHasher::Status::Interrupted)
            break;
        ChecksumCheck check{entry, ChecksumStatus::Mismatch};
        if (r.status == FileHasher::Status::Done)
            check.status = r.hex == entry.hex ? ChecksumStatus::Match : ChecksumStatus::Mismatch;
        else if (r.reason == FileHasher::Reason::NotFound)
            check.status = ChecksumStatus::Missing;
        else
            check.status = ChecksumStatus::Unreadable;
        before += size;
        batch << check;
        if (batchDue.due())
            handOver();
        if (progressDue.due())
            emit progress(before, total);
    }
    handOver();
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
