#include "BackgroundJob.h"

#include "PlatformProcess.h"

#include <QThread>

BackgroundJob::BackgroundJob(QObject *parent) : QObject(parent)
{
}

BackgroundJob::~BackgroundJob()
{
    // Nobody is left to hear of it.
    blockSignals(true);
    stop();
}

bool BackgroundJob::start(std::function<void()> work)
{
    if (thread)
        return false;
    cancelled = false;
    clock.start();
    progressDueMs = kProgressIntervalMs;
    thread = QThread::create([work = std::move(work)] {
        platform::lowerCurrentThreadPriority();
        work();
    });
    // The generation keeps a late signal of stopped work from ending its successor.
    const int launched = ++generation;
    workerGeneration = launched;
    connect(thread, &QThread::finished, this, [this, launched] {
        if (launched == generation)
            onThreadFinished();
    });
    thread->start();
    return true;
}

void BackgroundJob::deliver(std::function<void()> apply)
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

void BackgroundJob::reportProgress(qint64 done, qint64 total)
{
    const qint64 now = clock.elapsed();
    qint64 due = progressDueMs.load(std::memory_order_relaxed);
    if (now < due || !progressDueMs.compare_exchange_strong(due, now + kProgressIntervalMs))
        return;
    deliver([this, done, total] { emit progress(done, total); });
}

void BackgroundJob::onThreadFinished()
{
    if (!thread)
        return;
    thread->wait();
    delete thread;
    thread = nullptr;
    emit finished();
}

void BackgroundJob::stop()
{
    if (!thread)
        return;
    cancel();
    thread->wait();
    ++generation;
    delete thread;
    thread = nullptr;
    emit finished();
}
