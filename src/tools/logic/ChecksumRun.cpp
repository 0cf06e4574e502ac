#include "ChecksumRun.h"

#include "FileHasher.h"
#include "PlatformProcess.h"
#include "StorageKind.h"
#include "Throttle.h"

#include <QDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace {

QByteArray joinedName(const QByteArray &folder, const ChecksumEntry &entry)
{
    const QByteArray name = entry.systemName.isEmpty() ? FileHasher::systemName(entry.name) : entry.systemName;
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

ChecksumStatus statusOf(const FileHasher::Result &r, const ChecksumEntry &entry)
{
    if (r.status == FileHasher::Status::Done)
        return r.hex == entry.hex ? ChecksumStatus::Match : ChecksumStatus::Mismatch;
    return r.reason == FileHasher::Reason::NotFound ? ChecksumStatus::Missing : ChecksumStatus::Unreadable;
}

// What the readers share: the next file to take, the rows found, and which
// rows are ready. Rows are written by one reader each and read under the lock.
class Shared
{
public:
    Shared(const QList<ChecksumEntry> &listed, const std::atomic<bool> &cancelled)
        : entries(listed), cancel(cancelled), rows(static_cast<std::size_t>(listed.size())),
          ready(static_cast<std::size_t>(listed.size()), false)
    {
    }

    // Hashes files until none is left or the run is cancelled. `between` is
    // called after every chunk and every file (the single reader's pacing).
    void read(const QList<QByteArray> &names, const std::function<void()> &between)
    {
        for (;;) {
            if (cancel.load(std::memory_order_relaxed) || stopped.load(std::memory_order_relaxed))
                break;
            const int i = next.fetch_add(1);
            if (i >= entries.size())
                break;
            qint64 counted = 0;
            const FileHasher::Result r = FileHasher::hashNamed(
                names[i], entries[i].algorithm, Digest::preferredBackend(), [&](qint64 got) {
                    if (cancel.load(std::memory_order_relaxed))
                        return false;
                    bytes.fetch_add(got - counted, std::memory_order_relaxed);
                    counted = got;
                    if (between)
                        between();
                    return true;
                });
            if (r.status == FileHasher::Status::Interrupted) {
                stopped = true;
                break;
            }
            rows[static_cast<std::size_t>(i)] = r;
            {
                const std::lock_guard<std::mutex> hold(lock);
                ready[static_cast<std::size_t>(i)] = true;
            }
            if (between)
                between();
        }
        {
            const std::lock_guard<std::mutex> hold(lock);
            --running;
        }
        changed.notify_all();
    }

    // The ready rows after those handed over already, up to the first not ready.
    QList<FileHasher::Result> takeReady()
    {
        QList<FileHasher::Result> out;
        const std::lock_guard<std::mutex> hold(lock);
        while (handed < ready.size() && ready[handed])
            out << std::move(rows[handed++]);
        return out;
    }

    // Waits until every reader has ended, calling `pace` every `ms` meanwhile.
    void waitForReaders(int ms, const std::function<void()> &pace)
    {
        std::unique_lock<std::mutex> hold(lock);
        while (running > 0) {
            changed.wait_for(hold, std::chrono::milliseconds(ms));
            hold.unlock();
            pace();
            hold.lock();
        }
    }

    [[nodiscard]] int firstHandOver() const { return static_cast<int>(handed); }
    [[nodiscard]] qint64 bytesRead() const { return bytes.load(std::memory_order_relaxed); }
    void setReaders(int count) { running = count; }

private:
    const QList<ChecksumEntry> &entries;
    const std::atomic<bool> &cancel;
    std::atomic<int> next{0};
    std::atomic<bool> stopped{false};
    std::atomic<qint64> bytes{0};
    std::mutex lock;
    std::condition_variable changed;
    std::vector<FileHasher::Result> rows;
    std::vector<bool> ready;
    std::size_t handed = 0;
    int running = 0;
};

} // namespace

int ChecksumRun::readersFor(const QString &folder)
{
    const bool rotational = platform::isRotationalStorage(FileHasher::systemName(folder).toStdString());
    return platform::readersFor(QThread::idealThreadCount(), rotational);
}

void ChecksumRun::check(const QString &folder, const QList<ChecksumEntry> &entries, int readers,
                        const std::atomic<bool> &cancel, const Pace &pace, const Progress &progress,
                        const HandOver &handOver)
{
    hash(folder, entries, readers, cancel, pace, progress,
         [&entries, &handOver](int first, const QList<FileHasher::Result> &results) {
             QList<ChecksumCheck> checks;
             checks.reserve(results.size());
             for (qsizetype i = 0; i < results.size(); ++i) {
                 const ChecksumEntry &entry = entries[first + i];
                 checks << ChecksumCheck{entry, statusOf(results[i], entry)};
             }
             handOver(first, checks);
         });
}

void ChecksumRun::hash(const QString &folder, const QList<ChecksumEntry> &entries, int readers,
                       const std::atomic<bool> &cancel, const Pace &pace, const Progress &progress,
                       const Hashed &handOver)
{
    const QString clean = QDir::cleanPath(folder);
    const QByteArray dir = FileHasher::systemName(clean);
    QList<QByteArray> names;
    names.reserve(entries.size());
    qint64 total = 0;
    for (const ChecksumEntry &entry : entries) {
        if (cancel.load(std::memory_order_relaxed))
            return;
        names << joinedName(dir, entry);
        total += std::max<qint64>(0, FileHasher::sizeOf(names.last()));
    }
    if (entries.isEmpty())
        return;
    if (readers <= 0)
        readers = readersFor(clean);
    readers = static_cast<int>(std::min<qsizetype>(readers, entries.size()));

    Shared shared(entries, cancel);
    Throttle progressDue(pace.progressMs);
    Throttle handOverDue(pace.handOverMs);
    const auto giveReady = [&] {
        const int first = shared.firstHandOver();
        const QList<FileHasher::Result> batch = shared.takeReady();
        if (!batch.isEmpty())
            handOver(first, batch);
    };
    const auto paced = [&] {
        if (progressDue.due() && progress)
            progress(shared.bytesRead(), total);
        if (handOverDue.due())
            giveReady();
    };

    shared.setReaders(readers);
    if (readers == 1) {
        // One file after another on this thread, pacing between chunks.
        shared.read(names, paced);
    } else {
        // This thread only paces; each reader keeps to its own files.
        std::vector<std::unique_ptr<QThread>> threads;
        for (int r = 0; r < readers; ++r) {
            threads.emplace_back(QThread::create([&shared, &names] {
                platform::lowerCurrentThreadPriority();
                shared.read(names, {});
            }));
            threads.back()->start();
        }
        shared.waitForReaders(std::max(1, std::min(pace.progressMs, pace.handOverMs) / 4), paced);
        for (const auto &thread : threads)
            thread->wait();
    }
    giveReady();
}
