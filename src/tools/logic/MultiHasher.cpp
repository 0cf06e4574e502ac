#include "MultiHasher.h"

#include "UserFile.h"

#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

FileHasher::Reason reasonOf(platform::UserFile::Error error)
{
    using Error = platform::UserFile::Error;
    switch (error) {
    case Error::None: return FileHasher::Reason::None;
    case Error::NotFound: return FileHasher::Reason::NotFound;
    case Error::IsFolder: return FileHasher::Reason::IsFolder;
    case Error::NoPermission: return FileHasher::Reason::NoPermission;
    case Error::NotRegular: return FileHasher::Reason::NotRegular;
    case Error::Other: break;
    }
    return FileHasher::Reason::ReadFailed;
}

// What the threads share; every field below `mutex` is guarded by it. A
// chunk's bytes are written by its reader before `readCount` passes it and
// left alone until every digest has taken it.
class Feed
{
public:
    Feed(platform::UserFile &source, int digestCount, qsizetype size, const FileHasher::ChunkPass &chunkPass)
        : file(source)
        , chunkSize(size)
        , pass(chunkPass)
        , next(static_cast<std::size_t>(digestCount), 0)
        , busy(static_cast<std::size_t>(digestCount), false)
    {
        for (auto &slot : ring)
            slot.bytes.reset(new char[static_cast<std::size_t>(size)]);
    }

    std::vector<std::unique_ptr<Digest>> digests;

    // Each thread runs this until the file is read and every digest has all
    // of it, or the work stops.
    void work()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            if (failed || stopped)
                return;
            const int feed = digestToFeed();
            if (feed >= 0) {
                feedOne(lock, feed);
                continue;
            }
            if (!ended && !reading && readCount - slowest() < MultiHasher::kChunksAhead) {
                readOne(lock);
                continue;
            }
            if (ended && slowest() == readCount)
                return;
            wake.wait(lock);
        }
    }

    bool failed = false;
    bool stopped = false;

private:
    struct Slot
    {
        std::unique_ptr<char[]> bytes;
        qsizetype size = 0;
        qint64 start = 0; // offset of its first byte in the file
    };

    std::int64_t slowest() const { return *std::min_element(next.begin(), next.end()); }

    // The digest furthest behind that has a chunk waiting and nobody feeding it.
    int digestToFeed() const
    {
        int pick = -1;
        for (std::size_t i = 0; i < next.size(); ++i)
            if (!busy[i] && next[i] < readCount && (pick < 0 || next[i] < next[static_cast<std::size_t>(pick)]))
                pick = static_cast<int>(i);
        return pick;
    }

    void feedOne(std::unique_lock<std::mutex> &lock, int index)
    {
        const auto i = static_cast<std::size_t>(index);
        busy[i] = true;
        const Slot &slot = ring[static_cast<std::size_t>(next[i] % MultiHasher::kChunksAhead)];
        lock.unlock();
        digests[i]->addData(slot.bytes.get(), slot.size);
        lock.lock();
        busy[i] = false;
        ++next[i];
        wake.notify_all();
    }

    void readOne(std::unique_lock<std::mutex> &lock)
    {
        // The bytes every digest has taken, before this read.
        const qint64 done = readCount == slowest() ? total : ring[slowestSlot()].start;
        reading = true;
        Slot &slot = ring[static_cast<std::size_t>(readCount % MultiHasher::kChunksAhead)];
        lock.unlock();
        const bool go = !pass || done == 0 || pass(done);
        const qint64 got = go ? file.read(slot.bytes.get(), static_cast<std::size_t>(chunkSize)) : 0;
        lock.lock();
        reading = false;
        if (!go) {
            stopped = true;
        } else if (got < 0) {
            failed = true;
        } else if (got == 0) {
            ended = true;
        } else {
            slot.size = static_cast<qsizetype>(got);
            slot.start = total;
            total += got;
            ++readCount;
        }
        wake.notify_all();
    }

    std::size_t slowestSlot() const { return static_cast<std::size_t>(slowest() % MultiHasher::kChunksAhead); }

    platform::UserFile &file;
    const qsizetype chunkSize;
    const FileHasher::ChunkPass &pass;

    std::mutex mutex;
    std::condition_variable wake;
    Slot ring[MultiHasher::kChunksAhead];
    std::vector<std::int64_t> next; // per digest, the chunk it takes next
    std::vector<bool> busy;         // per digest, being fed now
    std::int64_t readCount = 0;     // chunks read
    qint64 total = 0;               // bytes read
    bool reading = false;
    bool ended = false;
};

} // namespace

int MultiHasher::threadsFor(int algorithms)
{
    return std::clamp(QThread::idealThreadCount(), 1, std::max(1, algorithms));
}

MultiHasher::Result MultiHasher::hashNamed(const QByteArray &systemName,
                                           const QList<QCryptographicHash::Algorithm> &algorithms,
                                           Digest::Backend backend, int threads,
                                           const FileHasher::ChunkPass &chunkPass, const FileHasher::Opened &opened)
{
    Result result;
    platform::UserFile file;
    if (!file.open(systemName.toStdString())) {
        result.reason = reasonOf(file.error());
        if (result.reason == FileHasher::Reason::None)
            result.reason = FileHasher::Reason::ReadFailed;
        return result;
    }
    if (opened)
        opened(file.size());
    if (algorithms.isEmpty()) {
        result.status = FileHasher::Status::Done;
        return result;
    }
    // As FileHasher: no larger than the file needs.
    const std::int64_t reported = file.size();
    const qsizetype chunkSize = reported >= 0 && reported < FileHasher::kChunkSize
        ? std::max<qsizetype>(qsizetype(reported) + 1, 4096)
        : FileHasher::kChunkSize;
    Feed feed(file, static_cast<int>(algorithms.size()), chunkSize, chunkPass);
    for (const QCryptographicHash::Algorithm algorithm : algorithms)
        feed.digests.push_back(std::make_unique<Digest>(algorithm, backend));

    std::vector<std::thread> helpers;
    const int extra = std::clamp(threads, 1, static_cast<int>(algorithms.size())) - 1;
    for (int i = 0; i < extra; ++i)
        helpers.emplace_back([&feed] { feed.work(); });
    feed.work();
    for (std::thread &helper : helpers)
        helper.join();

    if (feed.stopped) {
        result.status = FileHasher::Status::Interrupted;
        return result;
    }
    if (feed.failed) {
        result.reason = FileHasher::Reason::ReadFailed;
        return result;
    }
    for (int i = 0; i < algorithms.size(); ++i) {
        const QByteArray raw = feed.digests[static_cast<std::size_t>(i)]->result();
        if (raw.isEmpty() || raw.size() != QCryptographicHash::hashLength(algorithms[i])) {
            result.status = FileHasher::Status::DigestFailed;
            result.hex.clear();
            return result;
        }
        result.hex << QString::fromLatin1(raw.toHex());
    }
    result.status = FileHasher::Status::Done;
    return result;
}
