#pragma once

// A FIFO and a regular file renamed over one path again and again while
// another thread reads that path: what checks "is a regular file" and then
// opens with a blocking open is caught, sooner or later, waiting in open()
// for a writer that never comes. POSIX only.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

struct FifoRace
{
    enum class Outcome { Read, Refused, Other };

    int swaps = 0;
    int read = 0;    // attempts that read the regular file's content
    int refused = 0; // attempts that refused the FIFO
    QStringList wrong; // the first few other outcomes, as the attempt described them
    bool blocked = false; // an attempt waited in an open of the FIFO

    // Each attempt reads `path` once and says what it got; `other` describes
    // any other outcome.
    using Attempt = std::function<Outcome(const QString &path, QString *other)>;

    // Races `attempt` against the swaps in `dir` (holding `content` in the
    // regular file) until at least `wanted` swaps and attempts have been made
    // and both kinds were met, or a minute has gone.
    static FifoRace run(const QString &dir, const QByteArray &content, int wanted, const Attempt &attempt)
    {
        FifoRace race;
        const QByteArray target = QFile::encodeName(dir + QStringLiteral("/target"));
        const QByteArray regular = QFile::encodeName(dir + QStringLiteral("/regular"));
        const QByteArray staged = QFile::encodeName(dir + QStringLiteral("/staged"));
        QFile file(QFile::decodeName(regular));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return race;
        file.close();
        if (::link(regular.constData(), target.constData()) != 0)
            return race;

        std::atomic<int> swaps{0};
        std::atomic<bool> stopSwapping{false};
        // Swaps until the reader is done, so the two always overlap.
        std::thread swapper([&] {
            for (int i = 0; !stopSwapping; ++i) {
                const bool fifo = i % 2 == 0;
                ::unlink(staged.constData());
                const int made =
                    fifo ? ::mkfifo(staged.constData(), 0600) : ::link(regular.constData(), staged.constData());
                if (made == 0 && ::rename(staged.constData(), target.constData()) == 0)
                    ++swaps;
            }
        });

        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        std::thread reader([&] {
            const QString path = QFile::decodeName(target);
            QElapsedTimer clock;
            clock.start();
            while ((swaps < wanted || race.read + race.refused < wanted || race.read == 0 || race.refused == 0)
                   && clock.elapsed() < 60000) {
                QString other;
                switch (attempt(path, &other)) {
                case Outcome::Read: ++race.read; break;
                case Outcome::Refused: ++race.refused; break;
                case Outcome::Other:
                    if (race.wrong.size() < 5)
                        race.wrong << other;
                    break;
                }
            }
            std::lock_guard<std::mutex> lock(mutex);
            finished = true;
            done.notify_one();
        });

        {
            std::unique_lock<std::mutex> lock(mutex);
            race.blocked = !done.wait_for(lock, std::chrono::seconds(120), [&] { return finished; });
        }
        stopSwapping = true;
        swapper.join();
        // A reader caught in an open of the FIFO is let go by a writer.
        while (race.blocked) {
            const int fd = ::open(target.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            std::unique_lock<std::mutex> lock(mutex);
            if (done.wait_for(lock, std::chrono::milliseconds(10), [&] { return finished; }))
                break;
        }
        reader.join();
        race.swaps = swaps;
        return race;
    }
};

} // namespace testsupport
