#include "Base64FileJob.h"

#include "PlatformProcess.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

constexpr qint64 kProgressIntervalMs = 200;

} // namespace

Base64FileJob::Base64FileJob(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<Base64File::Direction>();
    qRegisterMetaType<Base64File::Result>();
}

Base64FileJob::~Base64FileJob()
{
    stopAndWait();
}

bool Base64FileJob::start(Base64File::Direction direction, const QString &from, const QString &to)
{
    if (busy)
        return false;
    busy = true;
    cancelled = false;
    thread = QThread::create([this, direction, from, to] {
        platform::lowerCurrentThreadPriority();
        QElapsedTimer sinceReport;
        sinceReport.start();
        const auto report = [this, &sinceReport](qint64 done, qint64 total) {
            if (sinceReport.elapsed() < kProgressIntervalMs)
                return;
            sinceReport.restart();
            QMetaObject::invokeMethod(this, [this, done, total] { emit progress(done, total); }, Qt::QueuedConnection);
        };
        const Base64File::Result result = Base64File::convert(direction, from, to, cancelled, report);
        QMetaObject::invokeMethod(
            this,
            [this, direction, result, to] {
                stopAndWait();
                busy = false;
                emit finished(direction, result, to);
            },
            Qt::QueuedConnection);
    });
    thread->start();
    return true;
}

void Base64FileJob::cancel()
{
    cancelled = true;
}

bool Base64FileJob::isRunning() const
{
    return busy;
}

void Base64FileJob::stopAndWait()
{
    if (!thread)
        return;
    cancelled = true;
    thread->wait();
    delete thread;
    thread = nullptr;
}
