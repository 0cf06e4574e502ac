#pragma once

#include <QElapsedTimer>
#include <QObject>

#include <atomic>
#include <functional>

class QThread;

// The one way long work leaves the window's thread: one piece of work at a
// time on a thread of its own, below the window's priority. The work reads
// cancelRequested(), reports how far it is with reportProgress() as often as
// it likes, and hands every result to the owner's thread with deliver();
// finished() follows them. stop(), and the destructor, cancel and wait (a
// chunk of work at most), and drop whatever the stopped work handed over but
// nobody has taken yet.
class BackgroundJob : public QObject
{
    Q_OBJECT

public:
    // Progress is reported at most this often.
    static constexpr int kProgressIntervalMs = 200;

    explicit BackgroundJob(QObject *parent = nullptr);
    ~BackgroundJob() override;
    BackgroundJob(const BackgroundJob &) = delete;
    BackgroundJob &operator=(const BackgroundJob &) = delete;

    // False, and nothing starts, while work runs.
    bool start(std::function<void()> work);
    // Asks the work to stop; finished() follows.
    void cancel() { cancelled = true; }
    // Cancels and blocks until the work has gone; finished() is emitted
    // unless signals are blocked.
    void stop();
    [[nodiscard]] bool isRunning() const { return thread != nullptr; }
    [[nodiscard]] bool wasCancelled() const { return cancelled.load(); }
    [[nodiscard]] const std::atomic<bool> &cancelRequested() const { return cancelled; }

    // From the work: runs `apply` on the owner's thread, unless the work has
    // been stopped or replaced meanwhile.
    void deliver(std::function<void()> apply);
    // From the work: progress() on the owner's thread, at most once every
    // kProgressIntervalMs however often it is called; the first after one
    // interval, so short work reports none.
    void reportProgress(qint64 done, qint64 total);

signals:
    void progress(qint64 done, qint64 total);
    void finished();

private:
    void onThreadFinished();

    QThread *thread = nullptr;
    int generation = 0;
    int workerGeneration = 0; // the generation the running work belongs to
    std::atomic<bool> cancelled{false};
    QElapsedTimer clock; // since the work started
    std::atomic<qint64> progressDueMs{0};
};
