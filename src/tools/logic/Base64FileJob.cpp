#include "Base64FileJob.h"

Base64FileJob::Base64FileJob(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<Base64File::Direction>();
    qRegisterMetaType<Base64File::Result>();
    connect(&runner, &BackgroundJob::progress, this, &Base64FileJob::progress);
    connect(&runner, &BackgroundJob::finished, this, [this] { emit finished(direction, result, to); });
}

Base64FileJob::~Base64FileJob()
{
    // Nobody is left to hear of it; the work uses this object, so it ends first.
    blockSignals(true);
    runner.stop();
}

bool Base64FileJob::start(Base64File::Direction how, const QString &from, const QString &target)
{
    if (runner.isRunning())
        return false;
    direction = how;
    to = target;
    result = {};
    return runner.start([this, how, from, target] {
        const auto report = [this](qint64 done, qint64 total) { runner.reportProgress(done, total); };
        const Base64File::Result got = Base64File::convert(how, from, target, runner.cancelRequested(), report);
        runner.deliver([this, got] { result = got; });
    });
}

void Base64FileJob::cancel()
{
    runner.cancel();
}

bool Base64FileJob::isRunning() const
{
    return runner.isRunning();
}
