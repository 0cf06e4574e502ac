#pragma once

#include "Base64File.h"
#include "BackgroundJob.h"

#include <QObject>

// Runs one Base64File conversion at a time on a thread of its own and reports
// on the thread that owns the job. Destroying the job cancels the conversion
// and waits for it, so no output file is left half written.
class Base64FileJob : public QObject
{
    Q_OBJECT

public:
    explicit Base64FileJob(QObject *parent = nullptr);
    ~Base64FileJob() override;

    // False, and nothing starts, while a conversion runs.
    bool start(Base64File::Direction direction, const QString &from, const QString &to);
    void cancel();
    [[nodiscard]] bool isRunning() const;

signals:
    // A few times a second at most.
    void progress(qint64 done, qint64 total);
    void finished(Base64File::Direction direction, const Base64File::Result &result, const QString &to);

private:
    BackgroundJob runner;
    // What the conversion that ran last gave, for finished().
    Base64File::Direction direction = Base64File::Direction::Encode;
    Base64File::Result result;
    QString to;
};
